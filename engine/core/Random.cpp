#include "engine/core/Random.h"

namespace engine {

namespace {

// The 128-bit product of two 64-bit numbers, as its high and low halves.
struct Wide {
    uint64_t high, low;
};
Wide multiply(uint64_t a, uint64_t b) {
    const uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t highHigh = aHigh * bHigh;
    const uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + lowHigh;
    return {highHigh + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xffffffffu)};
}

} // namespace

uint64_t Random::below(uint64_t n) {
    if (n == 0)
        return 0;
    // Multiply and keep the high half (Lemire's method, "Fast Random Integer Generation
    // in an Interval", 2019): a draw whose low half falls under 2^64 mod n is drawn
    // again, so that every value is equally likely. GCC's library draws its ranges
    // this way from a 64-bit engine, so the numbers are those of the native builds.
    Wide product = multiply(engine_(), n);
    if (product.low < n) {
        const uint64_t threshold = (0 - n) % n;
        while (product.low < threshold)
            product = multiply(engine_(), n);
    }
    return product.high;
}

int Random::range(int min, int max) {
    if (max <= min)
        return min;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(below(span)));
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

double Random::range(double min, double max) {
    if (max < min)
        std::swap(min, max);
    // 53 bits mapped onto [0, 1] with both ends reachable.
    uint64_t bits = engine_() >> 11;
    double t = static_cast<double>(bits) / static_cast<double>((uint64_t{1} << 53) - 1);
    double v = min + (max - min) * t;
    return v > max ? max : v;
}

} // namespace engine
