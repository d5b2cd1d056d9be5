#pragma once
// A 3D vector field that is either a constant or a Vector3Variable.

#include "framework/variables/VariableReference.h"
#include "framework/variables/Vector3Variable.h"

namespace game {

struct Vector3Reference : VariableReference<engine::Vec3, Vector3Variable> {
    using Base = VariableReference<engine::Vec3, Vector3Variable>;
    Vector3Reference() = default;
    // Takes the variable's value as it is now, as a constant: later changes of the
    // variable are not seen.
    explicit Vector3Reference(const Vector3Variable& value) : Base(value.Value()) {}
};

} // namespace game
