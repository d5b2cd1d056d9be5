#pragma once
// A variable holding a colour (red, green, blue, alpha as floats).

#include "engine/core/Math.h"
#include "framework/variables/BaseVariable.h"

namespace game {

class ColorVariable : public BaseVariable<engine::Color> {
public:
    // Takes the other variable's current colour; always notifies.
    void ChangeColor(const ColorVariable& color) { SetValue(color.Value()); }
};

} // namespace game
