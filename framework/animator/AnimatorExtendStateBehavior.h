#pragma once
// A state hook that remembers the animator that last entered its state: on each
// enter it makes a new AnimatorVariable holding that animator, keeps it in `variable`
// and logs its own instance id. SetTrigger then reaches that animator from callback
// lists. SetBoolTrue, SetBoolFalse and SetStateNormalizedTime are kept for the
// content that names them and do nothing.

#include "engine/animation/StateHook.h"
#include "framework/variables/AnimatorVariable.h"

#include <string>

namespace game {

class AnimatorExtendStateBehavior : public engine::StateHookOf<AnimatorExtendStateBehavior> {
public:
    AnimatorVariable* variable = nullptr;

    void SetTrigger(std::string name);
    void SetBoolTrue(std::string) {}
    void SetBoolFalse(std::string) {}
    void SetStateNormalizedTime(float) {}

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
};

} // namespace game
