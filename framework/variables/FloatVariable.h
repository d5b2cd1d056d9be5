#pragma once
// A variable holding a 32-bit float. Its arithmetic notifies only when the value can
// have changed: adding 0 and multiplying by 1 store silently. A NaN amount compares
// unequal to 0 and 1 and therefore notifies.

#include "framework/variables/BaseVariable.h"

namespace game {

class FloatVariable : public BaseVariable<float> {
public:
    void ApplyChange(float amount) {
        currentValue += amount;
        if (amount != 0)
            OnChange();
    }
    void ApplyChange(const FloatVariable& amount) { ApplyChange(amount.Value()); }
    void MultiplyBy(float amount) {
        currentValue *= amount;
        if (amount != 1)
            OnChange();
    }
};

} // namespace game
