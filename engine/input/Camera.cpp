/*
 * Finds the camera to view through and converts between screen pixels and world units by way of a
 * range from -1 to 1 across the view. The two conversions undo each other while the screen size
 * and orthographicSize are positive, so a change to one needs the matching change in the other.
 */
#include "engine/input/Camera.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace engine {

Camera* Camera::main(World& world) {
    for (SceneObject* o : world.findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled())
            return c;
    return nullptr;
}

float Camera::aspect() const {
    const Input& in = world().input();
    return in.screenHeight() > 0 ? static_cast<float>(in.screenWidth()) / in.screenHeight() : 1.0f;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Input& in = world().input();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // At 1080 by 1920 with size 5, halfW is 2.8125; x = 810 gives nx = 0.5, 1.40625 units right of
    // the centre.
    float nx = in.screenWidth() > 0 ? screen.x / in.screenWidth() * 2.0f - 1.0f : 0.0f;
    float ny = in.screenHeight() > 0 ? screen.y / in.screenHeight() * 2.0f - 1.0f : 0.0f;
    Vec3 c = transform().position();
    return {c.x + nx * halfW, c.y + ny * halfH, screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    Input& in = world().input();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    Vec3 c = transform().position();
    float nx = halfW > 0 ? (p.x - c.x) / halfW : 0.0f;
    float ny = halfH > 0 ? (p.y - c.y) / halfH : 0.0f;
    return {(nx + 1.0f) * 0.5f * in.screenWidth(), (ny + 1.0f) * 0.5f * in.screenHeight(), p.z};
}

} // namespace engine

ROOMQUEST_REGISTER(engine::Camera, "Camera") {
    t.field("orthographicSize", &engine::Camera::orthographicSize);
    t.field("backgroundColor", &engine::Camera::backgroundColor);
}
