#pragma once
// A variable holding a keyframed curve, with an input, an output and a response:
// EvaluateOutput reads the curve at the input and stores the result in the output.

#include "engine/events/CallbackList.h"
#include "framework/variables/AnimationCurve.h"
#include "framework/variables/BaseVariable.h"
#include "framework/variables/FloatReference.h"

namespace game {

class CurveVariable : public BaseVariable<AnimationCurve> {
public:
    FloatReference input;
    FloatVariable* output = nullptr;
    engine::CallbackList<> response;

    // Stores the curve's value at `input` in `output` without notifying `output`, then
    // invokes `response`.
    void EvaluateOutput();
    // Replaces the keys of the current curve by 50 random keys at times 0, 0.02 ...
    // 0.98 with values in [0, 1] and flat tangents. Nothing is notified.
    void RandomizeCurve();
};

} // namespace game
