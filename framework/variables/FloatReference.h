#pragma once
// A float field that is either a constant or a FloatVariable.

#include "framework/variables/FloatVariable.h"
#include "framework/variables/VariableReference.h"

namespace game {

struct FloatReference : VariableReference<float, FloatVariable> {
    using Base = VariableReference<float, FloatVariable>;
    FloatReference() = default;
    FloatReference(float value) : Base(value) {}
};

} // namespace game
