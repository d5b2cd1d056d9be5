#pragma once
// Finds scene objects under a screen point for the event system, so that pointer
// notices (click, drag...) reach objects outside the UI. The event system asks every
// active and enabled raycaster of the world, higher `priority` first, after the UI
// elements of screen-space canvases and world-space canvases; the first result of
// the whole list is the object under the pointer.
//
// To add one (the 2D physics raycaster finds objects by their colliders):
//   class Physics2DRaycaster : public engine::PointerRaycaster {
//       void raycast(const PointerEventData& e, std::vector<RaycastResult>& out) override;
//   };
// A result names the scene object hit (the notice climbs from there to its
// ancestors), this raycaster as `module`, its distance and world point.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class PointerRaycaster : public Component {
public:
    int priority = 0;

    // Appends the objects under `event.position`, nearest first.
    virtual void raycast(const PointerEventData& event, std::vector<RaycastResult>& out) = 0;
};

} // namespace engine
