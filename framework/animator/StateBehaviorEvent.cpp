/*
 * Forwards an animation state's enter, update and exit steps to callback lists wired through
 * registered fields, and adds a loop notice worked out from the state's normalized time.
 * haveLooped is handed to loopWindow on every update.
 */
#include "framework/animator/StateBehaviorEvent.h"

#include "engine/content/Registry.h"
#include "framework/animator/HookSupport.h"

namespace game {

void StateBehaviorEvent::stateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    onStateEnter.invoke();
}

void StateBehaviorEvent::stateUpdate(engine::Animator&, const engine::AnimatorStateInfo& info,
                                     int) {
    // Runs ahead of the loop test, so on an update that triggers both, the onStateUpdate callbacks
    // finish before those of onStateAnimLoop.
    onStateUpdate.invoke();
    if (loopWindow(haveLooped, info.normalizedTime))
        onStateAnimLoop.invoke();
}

void StateBehaviorEvent::stateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    onStateExit.invoke();
}

} // namespace game

ROOMQUEST_REGISTER(game::StateBehaviorEvent, "StateBehaviorEvent") {
    using game::StateBehaviorEvent;
    t.base<engine::StateHook>();
    t.field("onStateEnter", &StateBehaviorEvent::onStateEnter);
    t.field("onStateUpdate", &StateBehaviorEvent::onStateUpdate);
    t.field("onStateAnimLoop", &StateBehaviorEvent::onStateAnimLoop);
    t.field("onStateExit", &StateBehaviorEvent::onStateExit);
    t.field("haveLooped", &StateBehaviorEvent::haveLooped);
}
