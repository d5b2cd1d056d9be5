/*
 * Turns the states stored in a shared machine into callbacks on one scene object. The start method
 * answers the machine's present state and then registers for its event; from there each raise
 * leads to OnStateChange, which compares both stored states with this object's own. Requests to
 * move go to the machine and come back through that same event.
 */
#include "framework/states/AppStateController.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "framework/variables/WiringError.h"

namespace game {

bool AppStateController::hasManager(const char* operation) {
    if (stateManager)
        return true;
    logWiringError(*this, "AppStateController",
                   engine::cat(operation, ": stateManager is not set"));
    return false;
}

void AppStateController::ChangeAppState(DenumVariable* n) {
    if (hasManager("ChangeAppState"))
        stateManager->ChangeAppState(n);
}

void AppStateController::GoNextState() {
    if (hasManager("GoNextState"))
        stateManager->ChangeAppState(nextState);
}

void AppStateController::OnStateChange() {
    if (!stateManager)
        return;
    // Entering is tested first, so a repeated state counts as entered and not as left. With state
    // B: A to B enters, B to C leaves, B to B enters, C to D does nothing.
    if (stateManager->actualState == state)
        onEnterState.invoke();
    else if (stateManager->lastState == state)
        onLeaveState.invoke();
}

void AppStateController::start() {
    if (!hasManager("first frame"))
        return;
    if (stateManager->actualState == state || forceInit)
        onEnterState.invoke();
    else
        onInitState.invoke();
    // Registration follows the initial callbacks, so a state change made by them is not answered
    // here.
    if (!stateManager->onStateChange) {
        logWiringError(*this, "AppStateController", "the state manager's onStateChange is not set");
        return;
    }
    // The event is remembered so that onDestroy unregisters from the one actually used, even if
    // stateManager or its event has been reassigned since.
    registeredOn_ = stateManager->onStateChange;
    registeredOn_->RegisterDelegate(this, &AppStateController::OnStateChange);
}

void AppStateController::onDestroy() {
    if (registeredOn_)
        registeredOn_->UnRegisterDelegate(this, &AppStateController::OnStateChange);
    registeredOn_ = nullptr;
}

} // namespace game

ROOMQUEST_REGISTER(game::AppStateController, "AppStateController") {
    using game::AppStateController;
    t.field("stateManager", &AppStateController::stateManager).required("it follows no app state");
    t.field("state", &AppStateController::state);
    t.field("nextState", &AppStateController::nextState);
    t.field("onInitState", &AppStateController::onInitState);
    t.field("onEnterState", &AppStateController::onEnterState);
    t.field("onLeaveState", &AppStateController::onLeaveState);
    t.field("forceInit", &AppStateController::forceInit);
    t.op("ChangeAppState", &AppStateController::ChangeAppState);
    t.op("GoNextState", &AppStateController::GoNextState);
    // Called from content, this repeats the callback matching the stored states without moving the
    // machine.
    t.op("OnStateChange", &AppStateController::OnStateChange);
}
