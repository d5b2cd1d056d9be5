#include "framework/utilities/ClassExtend.h"

#include <cmath>
#include <limits>

namespace game {

int32_t ClassExtend::RoundToInt(float v) {
    if (std::isnan(v))
        return 0;
    // nearbyint rounds halves to even under the default rounding mode; the conversion is
    // only defined inside the int range, so the ends are taken explicitly.
    const double r = std::nearbyint(static_cast<double>(v));
    if (r >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

Vector3Int ClassExtend::RoundToInt(engine::Vec3 v) {
    return {RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z)};
}

} // namespace game
