#pragma once
// The kinds of printed AR target a mission owns. The AR target component uses the same
// enumeration (TargetController::TargetType).

#include <cstdint>

namespace game {

enum class TargetType : int32_t {
    NONE = 0,
    START = 1,
    GAME = 2,
    TOOL_01 = 3,
    TOOL_02 = 4,
    TOOL_03 = 5
};

// "START", "TOOL_01"...; "NONE" for a value outside the enumeration.
const char* targetTypeName(TargetType type);

} // namespace game
