#pragma once
// A variable holding a 3D vector; it converts to its current value.

#include "engine/core/Math.h"
#include "framework/variables/BaseVariable.h"

namespace game {

class Vector3Variable : public BaseVariable<engine::Vec3> {};

} // namespace game
