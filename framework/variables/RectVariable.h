#pragma once
// A variable holding a rectangle (x, y, width, height).

#include "engine/core/Math.h"
#include "framework/variables/BaseVariable.h"

namespace game {

class RectVariable : public BaseVariable<engine::Rect> {};

} // namespace game
