#pragma once
// The event system turns the frame's pointer input (mouse button 0 and every touch)
// into pointer notices on UI elements and scene objects (see EventHandlers.h). One
// per world does the work: the first active one in hierarchy order; a scene places
// it on any object. It runs in its update.
//
// What is under a pointer, topmost first: graphics with raycastTarget of screen-space
// canvases (higher canvas sortingOrder first, then later in the hierarchy first),
// then those of world-space canvases seen through the main camera, then the results
// of the PointerRaycaster components (higher priority first).
//
// A press and a release fed in the same frame are both handled, press first.

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class AudioSource;
class RectTransform;

class EventSystem : public Component {
public:
    // Pixels the pointer must travel from the press before a drag begins.
    float pixelDragThreshold = 10;
    // Two presses closer than this (seconds) count as a double click.
    float multiClickTime = 0.3f;
    // Played when a press reaches a widget: one that can act, or one that cannot (not
    // interactable), so that every tap on a control is answered at once. Either may be
    // unset.
    Ref<AudioSource> pressSound;
    Ref<AudioSource> refusedSound;

    // The one that handles input in `world`; null when there is none.
    static EventSystem* current(World& world);

    // Every object under the screen point, topmost first.
    std::vector<RaycastResult> raycastAll(const PointerEventData& event);
    std::vector<RaycastResult> raycastAll(Vec2 screenPosition);
    // True when a UI element (not a scene object) is the topmost hit at the point.
    bool isPointerOverUI(Vec2 screenPosition);
    // True when the topmost UI element at the point, or one above it, takes a press or
    // a click (a button, a toggle): a tap there belongs to that widget.
    bool isPointerOverControl(Vec2 screenPosition);
    // Whether the primary pointer went down this frame on the scene itself, not on a
    // UI control above it: what a game reads before it acts on a tap. True in a world
    // without an event system.
    static bool primaryPointerDownOnScene(World& world);
    // The pointer's data while it is known: -1 the mouse, else the finger id.
    const PointerEventData* pointer(int pointerId) const;

    // The world point under a screen point in the plane of `canvas` (screen pixels for
    // a screen-space canvas, through the main camera otherwise).
    static Vec3 screenToCanvasWorld(const Canvas& canvas, Vec2 screen, float z);

    // The nearest object from `start` up that has an enabled component taking H.
    template <class H> static SceneObject* handlerAbove(SceneObject* start);
    // Calls `call(handler)` on every enabled component of `target` taking H; false
    // when none does.
    template <class H, class F> static bool execute(SceneObject* target, F call);
    // execute on handlerAbove(start); the object that took it, or null.
    template <class H, class F> static SceneObject* executeHierarchy(SceneObject* start, F call);

    void update() override;
    void onDisable() override;

private:
    void processPointer(PointerEventData& d, Vec2 position, bool pressed, bool released);
    void press(PointerEventData& d);
    void release(PointerEventData& d);
    void drag(PointerEventData& d);
    void raycastUI(Vec2 screen, std::vector<RaycastResult>& out);
    void answerPress(SceneObject* taker);

    std::unique_ptr<PointerEventData> mouse_;
    std::map<int, std::unique_ptr<PointerEventData>> touches_;
};

template <class H> SceneObject* EventSystem::handlerAbove(SceneObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        SceneObject& o = t->object();
        bool takes = false;
        o.forEachComponentOf<H>([&](H&, Component& c) { takes = takes || c.isActiveAndEnabled(); });
        if (takes)
            return &o;
    }
    return nullptr;
}

template <class H, class F> bool EventSystem::execute(SceneObject* target, F call) {
    if (!target)
        return false;
    // The takers are found first: a handler may add or remove components.
    std::vector<std::pair<Ref<Component>, H*>> takers;
    target->forEachComponentOf<H>([&](H& h, Component& c) {
        if (c.isActiveAndEnabled())
            takers.emplace_back(&c, &h);
    });
    for (auto& [r, h] : takers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            call(*h);
    return !takers.empty();
}

template <class H, class F> SceneObject* EventSystem::executeHierarchy(SceneObject* start, F call) {
    SceneObject* target = handlerAbove<H>(start);
    return execute<H>(target, call) ? target : nullptr;
}

} // namespace engine
