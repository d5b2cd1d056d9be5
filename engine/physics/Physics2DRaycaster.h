#pragma once
// Lets the event system find scene objects by their 2D colliders: a press on a
// collider's object (or on a child of a draggable object) starts clicks and drags
// there. The pointer's screen point is turned into a board point by the main camera;
// the colliders at that point on the layers of `eventMask` are the results, nearest
// the camera first (then solid before trigger, as in Physics2D's overlaps).

#include "engine/physics/Physics2D.h"
#include "engine/ui/PointerRaycaster.h"

namespace engine {

class Physics2DRaycaster : public PointerRaycaster {
public:
    int eventMask = Physics2D::kDefaultRaycastLayers;

    void raycast(const PointerEventData& event, std::vector<RaycastResult>& out) override;

private:
    bool noCameraLogged_ = false;
};

} // namespace engine
