#pragma once
// A variable holding a 2D vector; it converts to its current value.

#include "engine/core/Math.h"
#include "framework/variables/BaseVariable.h"

namespace game {

class Vector2Variable : public BaseVariable<engine::Vec2> {};

} // namespace game
