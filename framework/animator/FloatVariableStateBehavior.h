#pragma once
// A state hook that drives a float variable across a window of the state's normalized
// time: `minValue` on enter, a straight line from `minValue` at `minOffset` to
// `maxValue` at `maxOffset` on every update (held at the ends), `maxValue` on exit.
// Each write goes through SetValue and notifies; nothing happens without `input`.

#include "engine/animation/StateHook.h"
#include "framework/variables/FloatReference.h"
#include "framework/variables/FloatVariable.h"

namespace game {

class FloatVariableStateBehavior : public engine::StateHookOf<FloatVariableStateBehavior> {
public:
    FloatVariable* input = nullptr;
    FloatReference minValue;
    FloatReference maxValue;
    FloatReference minOffset;
    FloatReference maxOffset;

    // The value at a normalized time.
    float valueAt(float normalizedTime) const;

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
    void stateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
    void stateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
};

} // namespace game
