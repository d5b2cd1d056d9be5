#pragma once
// One pointer as the event system sees it (the mouse, or one finger): where it is,
// how far it moved since the previous frame's event, where it was pressed, and the
// objects that took its press and its drag. The event system keeps one per pointer
// and passes it to every handler; handlers read it during the call. It is an engine
// Object so that callback lists can carry it.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class PointerRaycaster;

enum class PointerButton { Left, Right, Middle };

// One object under the pointer.
struct RaycastResult {
    Ref<SceneObject> object;
    // The raycaster that found it; null for UI elements.
    PointerRaycaster* module = nullptr;
    // Distance from the camera plane for scene objects; 0 for UI elements.
    float distance = 0;
    // The hit point in world space (screen pixels on a screen-space canvas).
    Vec3 worldPosition;
    bool isValid() const { return object.isSet(); }
};

class PointerEventData : public Object {
public:
    PointerEventData() : Object("PointerEventData") {}

    // -1 for the mouse, the finger id for a touch.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    // Screen pixels, origin bottom-left.
    Vec2 position;
    // Movement since the previous frame's event of this pointer.
    Vec2 delta;
    Vec2 pressPosition;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object that handled the press (pointer down, or click when no object above
    // the hit takes pointer down); the object first hit at the press.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    // The object being dragged (the drag handler above the pressed object).
    Ref<SceneObject> pointerDrag;
    // The object of the previous press (for counting double clicks).
    Ref<SceneObject> lastPress;

    bool dragging = false;
    bool eligibleForClick = false;
    // Cleared by a handler of the press to start the drag on the first movement.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool isPointerMoving() const { return delta.sqrLength() > 0; }
};

} // namespace engine
