#pragma once
// The world's one seedable source of random numbers.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }

    // An integer in [min, max): the upper bound is excluded. min when max <= min.
    int range(int min, int max);
    // A float in [min, max]: both bounds included.
    float range(float min, float max);
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

} // namespace engine
