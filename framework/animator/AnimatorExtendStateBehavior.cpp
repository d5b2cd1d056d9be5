#include "framework/animator/AnimatorExtendStateBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <string>

namespace game {

void AnimatorExtendStateBehavior::SetTrigger(std::string name) {
    engine::Animator* held = variable ? variable->Value().get() : nullptr;
    if (!held) {
        // Without an animator there is no world to report to but the owner's.
        if (engine::Animator* owner = animator())
            logWiringError(*owner, "AnimatorExtendStateBehavior",
                           variable
                               ? "variable holds no animator; SetTrigger('" + name + "') skipped"
                               : "variable is unset (state not entered yet); SetTrigger('" + name +
                                     "') skipped");
        return;
    }
    held->setTrigger(name);
}

void AnimatorExtendStateBehavior::stateEnter(engine::Animator& animator,
                                             const engine::AnimatorStateInfo&, int) {
    auto* v = animator.world().assets().create<AnimatorVariable>("");
    v->SetValue(engine::Ref<engine::Animator>(&animator));
    variable = v;
    animator.world().log().info(std::to_string(instanceId()));
}

} // namespace game

ROOMQUEST_REGISTER(game::AnimatorExtendStateBehavior, "AnimatorExtendStateBehavior") {
    using game::AnimatorExtendStateBehavior;
    t.base<engine::StateHook>();
    t.field("variable", &AnimatorExtendStateBehavior::variable);
    t.op("SetTrigger", &AnimatorExtendStateBehavior::SetTrigger);
    t.op("SetBoolTrue", &AnimatorExtendStateBehavior::SetBoolTrue);
    t.op("SetBoolFalse", &AnimatorExtendStateBehavior::SetBoolFalse);
    t.op("SetStateNormalizedTime", &AnimatorExtendStateBehavior::SetStateNormalizedTime);
}
