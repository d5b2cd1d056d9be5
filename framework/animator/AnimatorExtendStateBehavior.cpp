/*
 * Lets callback lists act on the animator that last entered the state. stateEnter stores it in a
 * fresh AnimatorVariable, and the operations fetch it back through held. When held returns null,
 * the operation ends without touching an animator.
 */
#include "framework/animator/AnimatorExtendStateBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <string>

namespace game {

// Null has two causes, told apart in the message: no variable yet, or a variable whose reference
// gives no animator. If the hook has no animator of its own either, null is returned without an
// error line.
engine::Animator* AnimatorExtendStateBehavior::held(const std::string& call) const {
    engine::Animator* animator = variable ? variable->Value().get() : nullptr;
    // Without an animator there is no world to report to but the owner's.
    if (!animator)
        if (engine::Animator* owner = this->animator())
            logWiringError(*owner, "AnimatorExtendStateBehavior",
                           variable
                               ? "variable holds no animator; " + call + " skipped"
                               : "variable is unset (state not entered yet); " + call + " skipped");
    return animator;
}

void AnimatorExtendStateBehavior::SetTrigger(std::string name) {
    if (engine::Animator* a = held("SetTrigger('" + name + "')"))
        a->setTrigger(name);
}

void AnimatorExtendStateBehavior::SetBoolTrue(std::string name) {
    if (engine::Animator* a = held("SetBoolTrue('" + name + "')"))
        a->setBool(name, true);
}

void AnimatorExtendStateBehavior::SetBoolFalse(std::string name) {
    if (engine::Animator* a = held("SetBoolFalse('" + name + "')"))
        a->setBool(name, false);
}

// std::to_string prints six decimals, so a call with 0.5 appears as
// SetStateNormalizedTime(0.500000) in the error line.
void AnimatorExtendStateBehavior::SetStateNormalizedTime(float normalizedTime) {
    if (engine::Animator* a =
            held("SetStateNormalizedTime(" + std::to_string(normalizedTime) + ")"))
        a->replay(normalizedTime);
}

// The new variable is filled before the field points to it. The one from an earlier entry is
// replaced, not updated, so this hook no longer writes to a pointer kept from then.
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
    t.field("variable", &AnimatorExtendStateBehavior::variable)
        .required("the state's calls on the animator are skipped");
    t.op("SetTrigger", &AnimatorExtendStateBehavior::SetTrigger);
    t.op("SetBoolTrue", &AnimatorExtendStateBehavior::SetBoolTrue);
    t.op("SetBoolFalse", &AnimatorExtendStateBehavior::SetBoolFalse);
    t.op("SetStateNormalizedTime", &AnimatorExtendStateBehavior::SetStateNormalizedTime);
}
