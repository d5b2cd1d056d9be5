/*
 * Subscribes to the runtime's initialisation error while enabled, logs the reason and activates an
 * optional object.
 */
#include "engine/ar/InitErrorHandler.h"

#include "engine/ar/ArRuntime.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace engine::ar {

void InitErrorHandler::onEnable() {
    runtime(world()).initialisationError.add(this, &InitErrorHandler::onInitialisationError);
}

// Takes back the subscription made in onEnable, so enabling again does not handle one error twice.
void InitErrorHandler::onDisable() {
    runtime(world()).initialisationError.removeLast(this, &InitErrorHandler::onInitialisationError);
}

void InitErrorHandler::onInitialisationError(std::string reason) {
    world().log().error(cat("AR initialisation failed: ", reason));
    // With no object to show, the log line is the whole report.
    if (auto* o = errorObject.get())
        o->setActive(true);
}

ROOMQUEST_REGISTER(InitErrorHandler, "ArInitErrorHandler") {
    t.field("errorObject", &InitErrorHandler::errorObject);
}

} // namespace engine::ar
