#pragma once
// A variable holding an array of 3D vectors.

#include "engine/core/Math.h"
#include "framework/variables/ArrayVariable.h"

namespace game {

class Vector3ArrayVariable : public ArrayVariable<engine::Vec3> {
public:
    // Number of elements of the current array.
    int Lenght() const { return count(); }
};

} // namespace game
