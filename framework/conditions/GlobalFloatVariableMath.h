#pragma once
// Float maths as an asset: starting from a, each pack in turn combines the running
// value with its b by its formula, in single precision with IEEE rules (a zero divisor
// gives an infinity or NaN); the result is set on output (notifying), then response
// runs. Without packs, a is copied into output.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"
#include "framework/variables/FloatReference.h"
#include "framework/variables/FloatVariable.h"

#include <vector>

namespace game {

struct FloatMathPack {
    enum class FormulaType : int32_t {
        add = 0,      // b + x
        multiply = 1, // b * x
        sub = 2,      // x - b
        divide = 3,   // x / b
        min = 4,
        max = 5,
        mean = 6, // (b + x) * 0.5
        abs = 7,  // |x|, b not read
    };

    FloatReference b;
    FormulaType formula = FormulaType::add;

    // The new running value; x unchanged for a formula outside the table.
    float Calcultate(float x) const;
    // False for abs and for a formula outside the table, which never read b.
    bool readsB() const;
};

class GlobalFloatVariableMath : public engine::Asset {
public:
    using FormulaType = FloatMathPack::FormulaType;

    FloatReference a;
    std::vector<FloatMathPack> packs;
    FloatVariable* output = nullptr;
    engine::CallbackList<> response;

    void DoMath();
};

} // namespace game
