/*
 * Draws integers and floats from the shared engine, so each draw shifts the later ones.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::range(int min, int max) {
    if (max <= min)
        return min;
    // The distribution includes both ends, hence the -1: range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(d(engine_));
}

float Random::range(float min, float max) {
    if (max < min)
        std::swap(min, max);
    // 24 bits of randomness mapped onto [0, 1] with both ends reachable.
    uint64_t bits = engine_() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    float v = min + (max - min) * t;
    return v > max ? max : v;
}

} // namespace engine
