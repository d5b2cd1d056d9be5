/*
 * Each enable adds one to the runtime's count of active cameras and each disable takes one away.
 */
#include "engine/ar/ArCamera.h"

#include "engine/ar/ArRuntime.h"
#include "engine/content/Registry.h"

namespace engine::ar {

void ArCamera::onEnable() {
    runtime(world()).cameraEnabled(true);
}

void ArCamera::onDisable() {
    runtime(world()).cameraEnabled(false);
}

ROOMQUEST_REGISTER(ArCamera, "ArCamera") {}

} // namespace engine::ar
