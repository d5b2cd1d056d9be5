#pragma once
// A state hook that remembers the animator that last entered its state: on each
// enter it makes a new AnimatorVariable holding that animator, keeps it in `variable`
// and logs its own instance id. SetTrigger then reaches that animator from callback
// lists, and so do SetBoolTrue and SetBoolFalse (the bool parameter of that name) and
// SetStateNormalizedTime (its current state replayed from that normalized time).
// Before the first enter there is no animator: the call is one error line.

#include "engine/animation/StateHook.h"
#include "framework/variables/AnimatorVariable.h"

#include <string>

namespace game {

class AnimatorExtendStateBehavior : public engine::StateHookOf<AnimatorExtendStateBehavior> {
public:
    AnimatorVariable* variable = nullptr;

    void SetTrigger(std::string name);
    void SetBoolTrue(std::string name);
    void SetBoolFalse(std::string name);
    void SetStateNormalizedTime(float normalizedTime);

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;

private:
    // The held animator, or null after an error line naming `call`.
    engine::Animator* held(const std::string& call) const;
};

} // namespace game
