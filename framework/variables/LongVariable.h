#pragma once
// A variable holding a 64-bit signed integer.

#include "framework/variables/BaseVariable.h"

#include <cstdint>

namespace game {

class LongVariable : public BaseVariable<int64_t> {};

} // namespace game
