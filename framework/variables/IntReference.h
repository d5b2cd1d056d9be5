#pragma once
// An int field that is either a constant or an IntVariable.

#include "framework/variables/IntVariable.h"
#include "framework/variables/VariableReference.h"

namespace game {

struct IntReference : VariableReference<int32_t, IntVariable> {
    using Base = VariableReference<int32_t, IntVariable>;
    IntReference() = default;
    IntReference(int value) : Base(value) {}
};

} // namespace game
