/*
 * Passes menu requests on to the device: quitting is a single call, while restarting has to find
 * the Android bridge first and reports its problems in the log.
 */
#include "missions/QuitController.h"

#include "engine/content/Registry.h"
#include "engine/device/AndroidBridge.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void QuitController::Quit() {
    world().device().quit();
}

void QuitController::RestartExperience() {
    // Returning before the bridge is fetched keeps an editor session free of both the restart line
    // and the missing-bridge error.
    if (world().isEditor)
        return;
    engine::AndroidBridge* bridge = world().device().androidBridge();
    world().log().info(engine::cat("QuitController '", object().name(),
                                   "': the experience restarts from the launcher"));
    if (!bridge) {
        logWiringError(*this, "QuitController",
                       "the device has no Android bridge (RestartExperience)");
        return;
    }
    // Only AndroidBridgeError is caught here; an exception of another type would leave this
    // method.
    try {
        engine::restartFromLauncher(*bridge);
    } catch (const engine::AndroidBridgeError& e) {
        world().log().error(engine::cat("QuitController '", object().name(),
                                        "': RestartExperience failed: ", e.what()));
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::QuitController, "QuitController") {
    t.op("Quit", &game::QuitController::Quit);
    t.op("RestartExperience", &game::QuitController::RestartExperience);
}
