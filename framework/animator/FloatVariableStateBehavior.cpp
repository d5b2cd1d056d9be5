/*
 * Maps a state's progress onto a float variable. Entering checks the wiring and writes the start
 * value, each update writes valueAt(), and leaving writes the end value. The references are read
 * again at each write, so a change to a variable behind them takes effect while the state is
 * running.
 */
#include "framework/animator/FloatVariableStateBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "framework/animator/HookSupport.h"
#include "framework/variables/WiringError.h"

#include <algorithm>

namespace game {

// With offsets 0.2 and 0.6 and values 0 to 10, time 0.3 gives t 0.25 and the result 2.5. The time
// is not wrapped, so 1.3 stays at 10.
float FloatVariableStateBehavior::valueAt(float normalizedTime) const {
    const float lo = minOffset.Value();
    const float hi = maxOffset.Value();
    float t = 0;
    // Equal offsets would divide by zero; t then stays 0 and each update writes minValue.
    if (hi != lo)
        t = std::clamp((normalizedTime - lo) / (hi - lo), 0.0f, 1.0f);
    const float a = minValue.Value();
    return a + (maxValue.Value() - a) * t;
}

void FloatVariableStateBehavior::stateEnter(engine::Animator& animator,
                                            const engine::AnimatorStateInfo& info, int) {
    if (!input)
        return;
    // A record meant to read a variable that is unset reads as its constant.
    const std::pair<const char*, const FloatReference*> refs[] = {{"minValue", &minValue},
                                                                  {"maxValue", &maxValue},
                                                                  {"minOffset", &minOffset},
                                                                  {"maxOffset", &maxOffset}};
    // Checked on enter and not in stateUpdate(), which keeps it to one error per unwired field for
    // each enter.
    for (auto& [field, ref] : refs)
        if (!ref->isWired())
            logWiringError(animator.world(), "FloatVariableStateBehavior",
                           hookPlace(animator, info),
                           std::string(field) + " reads no variable; its constant is used");
    input->SetValue(minValue.Value());
}

void FloatVariableStateBehavior::stateUpdate(engine::Animator&,
                                             const engine::AnimatorStateInfo& info, int) {
    if (input)
        input->SetValue(valueAt(info.normalizedTime));
}

void FloatVariableStateBehavior::stateExit(engine::Animator&, const engine::AnimatorStateInfo&,
                                           int) {
    // Written whatever the time reached, so a state left early still ends on maxValue.
    if (input)
        input->SetValue(maxValue.Value());
}

} // namespace game

ROOMQUEST_REGISTER(game::FloatVariableStateBehavior, "FloatVariableStateBehavior") {
    using game::FloatVariableStateBehavior;
    t.base<engine::StateHook>();
    t.field("input", &FloatVariableStateBehavior::input);
    t.field("minValue", &FloatVariableStateBehavior::minValue);
    t.field("maxValue", &FloatVariableStateBehavior::maxValue);
    t.field("minOffset", &FloatVariableStateBehavior::minOffset);
    t.field("maxOffset", &FloatVariableStateBehavior::maxOffset);
}
