#pragma once
// A variable holding an array of int.

#include "framework/variables/ArrayVariable.h"

namespace game {

class IntArrayVariable : public ArrayVariable<int> {
public:
    // Number of elements of the current array.
    int Length() const { return count(); }
};

} // namespace game
