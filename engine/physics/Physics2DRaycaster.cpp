/*
 * Answers pointer queries with the objects whose 2D colliders lie under the pointer. Each call
 * turns the screen position into a world point, asks Physics2D for the colliders there, and
 * appends one sorted result per collider to the caller's list. Without a main camera it adds
 * nothing.
 */
#include "engine/physics/Physics2DRaycaster.h"

#include "engine/content/Registry.h"
#include "engine/input/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

void Physics2DRaycaster::raycast(const PointerEventData& event, std::vector<RaycastResult>& out) {
    Camera* camera = Camera::main(world());
    if (!camera) {
        // Logged once per spell without a camera; finding one again resets the flag.
        if (!noCameraLogged_)
            world().log().error(cat("Physics2DRaycaster '", object().name(),
                                    "': no main camera (an active Camera tagged MainCamera)"));
        noCameraLogged_ = true;
        return;
    }
    noCameraLogged_ = false;
    Vec2 p = camera->screenToWorldPoint(Vec3{event.position.x, event.position.y, 0}).xy();
    float cameraZ = camera->transform().position().z;
    std::vector<RaycastResult> found;
    for (Collider2D* c : world().system<Physics2D>().overlapPointAll(p, eventMask)) {
        RaycastResult r;
        r.object = &c->object();
        r.module = this;
        float z = c->transform().position().z;
        // With the camera at z -10, objects at 0 and -2 get 10 and 8, so the second sorts first.
        r.distance = z - cameraZ;
        r.worldPosition = {p.x, p.y, z};
        found.push_back(r);
    }
    // The sort must be stable: colliders at equal depth keep the order the overlap query gave
    // them.
    std::stable_sort(
        found.begin(), found.end(),
        [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace engine

ROOMQUEST_REGISTER(engine::Physics2DRaycaster, "Physics2DRaycaster") {
    t.base<engine::PointerRaycaster>();
    t.field("eventMask", &engine::Physics2DRaycaster::eventMask);
}
