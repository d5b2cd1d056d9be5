/*
 * Keeps the present and previous state and announces each move through one event. Listeners
 * receive no arguments and read both fields back from the asset, so the fields must be complete
 * before the raise.
 */
#include "framework/states/AppStateManager.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/events/Trace.h"
#include "framework/variables/WiringError.h"

namespace game {

void AppStateManager::ChangeAppState(DenumVariable* n) {
    // The old state must be saved before it is overwritten. From A, a change to B stores A and B;
    // a second change to B stores B and B.
    lastState = actualState;
    actualState = n;
    if (tracing(*this))
        world().log().trace("state", traceName(*this) + ": " +
                                         (lastState ? traceName(*lastState) : "none") + " -> " +
                                         (n ? traceName(*n) : "none") + world().log().byCause());
    // Without an event the move still stands and only the announcement is missing.
    if (onStateChange)
        onStateChange->Raise();
    else
        logWiringError(world(), "AppStateManager", name(), "onStateChange is not set");
}

void AppStateManager::QuitApp() {
    world().device().quit();
}

void AppStateManager::onEnable() {
    actualState = startState;
}

} // namespace game

ROOMQUEST_REGISTER(game::AppStateManager, "AppStateManager") {
    using game::AppStateManager;
    t.field("onStateChange", &AppStateManager::onStateChange)
        .required("a change of state reaches no listener");
    t.field("startState", &AppStateManager::startState);
    t.field("actualState", &AppStateManager::actualState);
    t.field("lastState", &AppStateManager::lastState);
    t.op("ChangeAppState", &AppStateManager::ChangeAppState);
    t.op("QuitApp", &AppStateManager::QuitApp);
}
