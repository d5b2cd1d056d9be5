#pragma once
// A variable holding a 32-bit signed integer.

#include "framework/variables/BaseVariable.h"

#include <cstdint>

namespace game {

class IntVariable : public BaseVariable<int32_t> {
public:
    // Adds `amount` and notifies, also for 0. The sum wraps around on overflow.
    void ApplyChange(int amount);
    void ApplyChange(const IntVariable& amount) { ApplyChange(amount.Value()); }
};

} // namespace game
