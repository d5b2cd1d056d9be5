#pragma once
// A variable holding a bool.

#include "framework/variables/BaseVariable.h"

namespace game {

class BoolVariable : public BaseVariable<bool> {
public:
    // The value becomes its negation; always notifies.
    void ToggleValue() { SetValue(!Value()); }
};

} // namespace game
