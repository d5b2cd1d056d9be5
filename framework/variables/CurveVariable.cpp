/*
 * Samples a curve at an input and hands the result on through another variable, or refills the
 * curve with random keys. The output gets the silent write, so response is the only signal that a
 * new result is ready.
 */
#include "framework/variables/CurveVariable.h"

#include "engine/scene/World.h"
#include "framework/variables/VariableRegistration.h"

namespace game {

void CurveVariable::EvaluateOutput() {
    if (!output) {
        logWiringError(world(), "CurveVariable", name(), "EvaluateOutput: output is not set");
        return;
    }
    // Reported, but evaluation goes on with the ConstantValue of the input.
    if (!input.isWired())
        logWiringError(world(), "CurveVariable", name(), "input reads a variable that is not set");
    output->Value(Value().Evaluate(input.Value()));
    response.invoke();
}

void CurveVariable::RandomizeCurve() {
    constexpr int count = 50;
    const float step = 1.0f / static_cast<float>(count);
    std::vector<Keyframe> keys;
    keys.reserve(count);
    for (int k = 0; k < count; ++k)
        keys.emplace_back(step * static_cast<float>(k), world().random().value());
    // Only the current curve is replaced, so Reset brings the authored one back.
    currentValue.setKeys(std::move(keys));
}

} // namespace game

ROOMQUEST_REGISTER(game::CurveVariable, "CurveVariable") {
    using game::CurveVariable;
    // An AnimationCurve is not a kIsContentArg type, so the SetValue registered here takes another
    // CurveVariable.
    game::registerVariable(t);
    t.field("input", &CurveVariable::input);
    t.field("output", &CurveVariable::output)
        .requiredFor("EvaluateOutput", "the curve's value is written nowhere");
    t.field("response", &CurveVariable::response);
    t.op("EvaluateOutput", &CurveVariable::EvaluateOutput);
    t.op("RandomizeCurve", &CurveVariable::RandomizeCurve);
}
