/*
 * Rolls a chance when a playing state passes its loop window and sets an animator trigger on
 * success.
 */
#include "framework/animator/RandomTriggerStateBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/animator/HookSupport.h"

namespace game {

void RandomTriggerStateBehavior::stateUpdate(engine::Animator& animator,
                                             const engine::AnimatorStateInfo& info, int) {
    if (!loopWindow(haveLooped, info.normalizedTime))
        return;
    // Drawn only after the window test, so updates outside the window use up no random numbers.
    float r = animator.world().random().value();
    // Strict comparison: a chance of 0 never fires, even on a draw of 0, and a chance of 1 misses
    // only a draw of exactly 1.
    if (chance > r)
        animator.setTrigger(triggerName);
}

} // namespace game

ROOMQUEST_REGISTER(game::RandomTriggerStateBehavior, "RandomTriggerStateBehavior") {
    using game::RandomTriggerStateBehavior;
    t.base<engine::StateHook>();
    t.field("haveLooped", &RandomTriggerStateBehavior::haveLooped);
    t.field("chance", &RandomTriggerStateBehavior::chance);
    t.field("triggerName", &RandomTriggerStateBehavior::triggerName);
}
