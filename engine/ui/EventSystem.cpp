/*
 * Turns mouse and touch input into pointer notices for components. update, which acts only on the
 * current event system, passes fingers and the mouse to processPointer; that moves the pointer,
 * raycasts, and calls press, release or drag. A gesture's state lives in its PointerEventData
 * between frames: press chooses the pressed and the dragged object, drag and release act on them,
 * and release clears them. Raycasts list UI graphics first, topmost at the front, then what the
 * PointerRaycasters add.
 */
#include "engine/ui/EventSystem.h"

#include "engine/media/AudioSource.h"
#include "engine/ui/Selectable.h"

#include "engine/content/Registry.h"
#include "engine/input/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// The first active and enabled system found, or null. update compares itself with this, so a
// second enabled system stays idle instead of sending notices twice.
EventSystem* EventSystem::current(World& world) {
    return world.findFirstObjectOfType<EventSystem>(
        [](const EventSystem& e) { return e.isActiveAndEnabled(); });
}

// The given z is handed back unchanged in all cases, so an object moved with the result keeps its
// depth. A world-space canvas without a main camera falls back to the raw screen position.
Vec3 EventSystem::screenToCanvasWorld(const Canvas& canvas, Vec2 screen, float z) {
    Canvas* root = canvas.rootCanvas();
    if (root->isScreenSpace())
        return {screen.x, screen.y, z};
    Camera* cam = Camera::main(const_cast<Canvas&>(canvas).world());
    if (!cam)
        return {screen.x, screen.y, z};
    Vec3 w = cam->screenToWorldPoint({screen.x, screen.y, z});
    return {w.x, w.y, z};
}

// Appends the graphics under the point to out, topmost first. This is the reverse of the order in
// which the draw list paints them; the two sorts have to stay in step, or a press would land on
// something other than what is seen on top.
void EventSystem::raycastUI(Vec2 screen, std::vector<RaycastResult>& out) {
    struct Hit {
        RaycastResult result;
        bool screenSpace;
        int sortingOrder;
        size_t order;
    };
    std::vector<Hit> hits;
    // Looked up at the first world-space graphic and at most once per call, with camLooked telling
    // "not looked yet" from "there is none".
    Camera* cam = nullptr;
    bool camLooked = false;
    auto graphics = world().findObjectsOfType<Graphic>();
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget || !g->isActiveAndEnabled())
            continue;
        Canvas* c = g->canvas();
        RectTransform* r = g->rectTransform();
        if (!c || !r)
            continue;
        Canvas* root = c->rootCanvas();
        Vec3 p;
        if (root->isScreenSpace()) {
            p = {screen.x, screen.y, 0};
        } else {
            if (!camLooked) {
                cam = Camera::main(world());
                camLooked = true;
            }
            if (!cam)
                continue;
            p = cam->screenToWorldPoint({screen.x, screen.y, 0});
        }
        if (!r->containsWorldPoint(p))
            continue;
        RaycastResult res;
        // The hit test used z 0; the reported point takes the graphic's own depth.
        res.object = &g->object();
        res.worldPosition = {p.x, p.y, g->transform().position().z};
        // Kind and sorting order come from the root canvas, as in drawing. i is the place in the
        // finder's order, where a later graphic lies on top.
        hits.push_back({res, root->isScreenSpace(), root->sortingOrder, i});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.screenSpace != b.screenSpace)
            return a.screenSpace;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        return a.order > b.order;
    });
    for (auto& h : hits)
        out.push_back(h.result);
}

// UI hits stay ahead of all raycaster hits, whatever the priority. Raycasters follow from high to
// low priority, ties in the finder's order, and their results are not merged by distance.
std::vector<RaycastResult> EventSystem::raycastAll(const PointerEventData& event) {
    std::vector<RaycastResult> out;
    raycastUI(event.position, out);
    auto casters = world().findObjectsOfType<PointerRaycaster>();
    std::stable_sort(casters.begin(), casters.end(), [](PointerRaycaster* a, PointerRaycaster* b) {
        return a->priority > b->priority;
    });
    for (PointerRaycaster* rc : casters) {
        if (!rc->isActiveAndEnabled())
            continue;
        // Marks where this raycaster's results begin, so that only those it left without a module
        // are credited to it.
        size_t from = out.size();
        rc->raycast(event, out);
        for (size_t i = from; i < out.size(); ++i)
            if (!out[i].module)
                out[i].module = rc;
    }
    std::erase_if(out, [](const RaycastResult& r) { return !r.isValid(); });
    return out;
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screenPosition) {
    PointerEventData probe;
    probe.position = screenPosition;
    return raycastAll(probe);
}

bool EventSystem::isPointerOverUI(Vec2 screenPosition) {
    std::vector<RaycastResult> out;
    raycastUI(screenPosition, out);
    return !out.empty();
}

// Looks only at the topmost graphic: a plain panel over a button hides the button, while a label
// inside a button counts through its ancestor. An object that takes only drags does not count.
bool EventSystem::isPointerOverControl(Vec2 screenPosition) {
    std::vector<RaycastResult> out;
    raycastUI(screenPosition, out);
    if (out.empty())
        return false;
    SceneObject* top = out.front().object.get();
    return handlerAbove<IPointerClickHandler>(top) || handlerAbove<IPointerDownHandler>(top);
}

// With no event system in the world, any primary press counts as one on the scene.
bool EventSystem::primaryPointerDownOnScene(World& world) {
    Input& in = world.input();
    if (!in.primaryPointerDown())
        return false;
    EventSystem* events = current(world);
    return !events || !events->isPointerOverControl(in.primaryPointerPosition());
}

// The id -1 stands for the mouse, other ids for fingers. The data belongs to this system, and a
// finger's is destroyed when update forgets the finger, so callers should not keep the pointer.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    if (pointerId == -1)
        return mouse_.get();
    auto it = touches_.find(pointerId);
    return it == touches_.end() ? nullptr : it->second.get();
}

void EventSystem::update() {
    if (current(world()) != this)
        return;
    Input& in = world().input();
    for (const Touch& t : in.touches()) {
        auto& slot = touches_[t.fingerId];
        bool pressed = t.phase == TouchPhase::Began;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (!slot) {
            slot = std::make_unique<PointerEventData>();
            slot->pointerId = t.fingerId;
            // A new finger starts where it touches, so its first delta is zero and not a jump from
            // the origin.
            slot->position = t.position;
        }
        processPointer(*slot, t.position, pressed, released);
    }
    // Fingers that are gone are forgotten once they hold nothing.
    for (auto it = touches_.begin(); it != touches_.end();) {
        bool present = std::any_of(in.touches().begin(), in.touches().end(),
                                   [&](const Touch& t) { return t.fingerId == it->first; });
        bool ended =
            present && std::any_of(in.touches().begin(), in.touches().end(), [&](const Touch& t) {
                return t.fingerId == it->first &&
                       (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
            });
        if (!present || ended) {
            // An ended finger was already released by processPointer above. One that vanished
            // without an end phase is released here, so its pressed or dragged object still gets
            // its closing notices.
            if (!present && (it->second->pointerPress || it->second->pointerDrag))
                release(*it->second);
            it = touches_.erase(it);
        } else {
            ++it;
        }
    }

    bool pressed = in.getMouseButtonDown(0);
    bool released = in.getMouseButtonUp(0);
    if (!mouse_) {
        mouse_ = std::make_unique<PointerEventData>();
        mouse_->position = in.mousePosition();
    }
    // An idle mouse only has its position updated, which saves a raycast on each frame; its
    // pointerCurrentRaycast is therefore not refreshed while it merely hovers.
    if (pressed || released || in.getMouseButton(0) || mouse_->pointerPress || mouse_->pointerDrag)
        processPointer(*mouse_, in.mousePosition(), pressed, released);
    else
        mouse_->position = in.mousePosition();
}

void EventSystem::onDisable() {
    // A pointer held while the system goes away ends its drag; nothing is left half done.
    if (mouse_ && (mouse_->pointerPress || mouse_->pointerDrag))
        release(*mouse_);
    for (auto& [id, d] : touches_)
        if (d->pointerPress || d->pointerDrag)
            release(*d);
    touches_.clear();
}

// delta has to be taken before position is overwritten, and the raycast made before any notice,
// since press, release and drag all read pointerCurrentRaycast. A press and release in one frame
// run in that order and can still click. On a release frame drag is skipped, so the last movement
// reaches handlers through the drop and end notices.
void EventSystem::processPointer(PointerEventData& d, Vec2 position, bool pressed, bool released) {
    d.delta = position - d.position;
    d.position = position;
    auto hits = raycastAll(d);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    if (pressed)
        press(d);
    if (released)
        release(d);
    else
        drag(d);
}

void EventSystem::press(PointerEventData& d) {
    // The fields are reset before the handlers run, so an onPointerDown can still change them, for
    // instance turn useDragThreshold off to drag at once.
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    SceneObject* hit = d.pointerCurrentRaycast.object.get();
    // Handlers run arbitrary code that may destroy the hit object, so everything after them reads
    // hitRef and not hit.
    Ref<SceneObject> hitRef(hit);

    SceneObject* taker = executeHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.onPointerDown(d); });
    // Where nothing takes the press itself, the nearest click handler becomes the pressed object,
    // so it can be matched on release.
    if (!taker)
        taker = handlerAbove<IPointerClickHandler>(hitRef.get());
    float now = world().time().time();
    // Each press restarts the interval. With a multiClickTime of 0.3, presses on one object at
    // 1.0, 1.2 and 1.6 count 1, 2 and 1.
    if (taker && d.lastPress.get() == taker && now - d.clickTime < multiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    answerPress(taker);
    d.lastPress = taker;
    d.pointerPress = taker;
    d.rawPointerPress = hitRef.get();
    d.pointerDrag = handlerAbove<IDragHandler>(hitRef.get());
}

// Sounds at the press, not at the click. Only a Selectable on the taker itself is considered, and
// one that is not interactable gets the refused sound instead.
void EventSystem::answerPress(SceneObject* taker) {
    Selectable* widget = taker ? taker->getComponent<Selectable>() : nullptr;
    if (!widget || !widget->isActiveAndEnabled())
        return;
    AudioSource* sound = widget->isInteractable() ? pressSound.get() : refusedSound.get();
    if (sound && sound->isActiveAndEnabled())
        sound->play();
}

// The order matters: up, click, drop, end of drag. The drop comes before the end so that the
// dragged object can tell in onEndDrag whether something took it, and dragging stays true until
// both have run.
void EventSystem::release(PointerEventData& d) {
    SceneObject* pressed = d.pointerPress.get();
    execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
    SceneObject* over = d.pointerCurrentRaycast.object.get();
    SceneObject* clickTaker = handlerAbove<IPointerClickHandler>(over);
    // The up handler may have destroyed or replaced the pressed object, so it is compared again. A
    // click needs the nearest click handler under the pointer to be the pressed object: releasing
    // on another child of the same button still clicks, but a child that took the press itself
    // keeps its parent from being clicked.
    if (pressed && d.pointerPress.get() == pressed && pressed == clickTaker && d.eligibleForClick)
        execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.onPointerClick(d); });
    if (d.pointerDrag && d.dragging)
        executeHierarchy<IDropHandler>(d.pointerCurrentRaycast.object.get(),
                                       [&](IDropHandler& h) { h.onDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // Asked again because a drop handler may have destroyed the dragged object.
    if (d.pointerDrag && d.dragging)
        execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.onEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::drag(PointerEventData& d) {
    if (!d.isPointerMoving() || !d.pointerDrag)
        return;
    if (!d.dragging) {
        Vec2 travel = d.position - d.pressPosition;
        // Compares squares to spare a root. With a threshold of 10, a travel of (6, 8) gives 100
        // and starts the drag, while (6, 7) gives 85 and does not.
        if (d.useDragThreshold && travel.sqrLength() < pixelDragThreshold * pixelDragThreshold)
            return;
        execute<IBeginDragHandler>(d.pointerDrag.get(),
                                   [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
        d.dragging = true;
        // A drag is never also a click.
        d.eligibleForClick = false;
    }
    // When the drag belongs to another object, such as a scrolling area around a button, the
    // pressed object gets its up notice now and is forgotten, so release will not send it a second
    // one or a click.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        execute<IPointerUpHandler>(d.pointerPress.get(),
                                   [&](IPointerUpHandler& h) { h.onPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Also reached in the frame the drag begins, so onBeginDrag is followed at once by a first
    // onDrag.
    execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.onDrag(d); });
}

} // namespace engine

ROOMQUEST_REGISTER(engine::EventSystem, "EventSystem") {
    t.field("pixelDragThreshold", &engine::EventSystem::pixelDragThreshold);
    t.field("multiClickTime", &engine::EventSystem::multiClickTime);
    t.field("pressSound", &engine::EventSystem::pressSound);
    t.field("refusedSound", &engine::EventSystem::refusedSound);
}

ROOMQUEST_REGISTER(engine::PointerRaycaster, "PointerRaycaster") {
    // Orders raycasters among themselves, higher first; it cannot lift one above the UI.
    t.field("priority", &engine::PointerRaycaster::priority);
}
