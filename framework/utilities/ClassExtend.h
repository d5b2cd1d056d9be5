#pragma once
// Small conversions used across the framework.

#include "engine/core/Math.h"

#include <cstdint>

namespace game {

struct Vector3Int {
    int32_t x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
};

struct ClassExtend {
    // Each component rounded to the nearest integer, halves to the even neighbour
    // (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static Vector3Int RoundToInt(engine::Vec3 v);
    // One value the same way. NaN gives 0; values beyond the int range give its ends.
    static int32_t RoundToInt(float v);
};

} // namespace game
