#pragma once
// A variable holding an array of 2D vectors; its elements can also be written.

#include "engine/core/Math.h"
#include "framework/variables/ArrayVariable.h"

namespace game {

class Vector2ArrayVariable : public ArrayVariable<engine::Vec2> {
public:
    // Number of elements of the current array.
    int Lenght() const { return count(); }
    // Indexed write: stores element `i` of the current array; does not notify.
    void setAt(int i, engine::Vec2 value) { store(i, value); }
};

} // namespace game
