#pragma once
// The world's one seedable source of random numbers. Every number it gives is computed
// here from the bits of a 64-bit Mersenne Twister (whose output the C++ standard fixes
// to the bit), never by the standard library's distributions or shuffle, whose results
// differ from one library to another: a seed gives the same numbers on every build.

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }

    // An integer in [min, max): the upper bound is excluded. min when max <= min.
    int range(int min, int max);
    // A float in [min, max]: both bounds included.
    float range(float min, float max);
    // A double in [min, max]: both bounds included.
    double range(double min, double max);
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    // An integer in [0, n), every value equally likely; 0 when n is 0.
    uint64_t below(uint64_t n);
    // 64 random bits.
    uint64_t bits() { return engine_(); }

    // The elements in a random order, every order equally likely: each element from the
    // second on swaps with one drawn from those up to it.
    template <class It> void shuffle(It first, It last) {
        using Distance = typename std::iterator_traits<It>::difference_type;
        const auto n = static_cast<uint64_t>(std::distance(first, last));
        for (uint64_t i = 1; i < n; ++i) {
            using std::swap;
            swap(first[static_cast<Distance>(i)], first[static_cast<Distance>(below(i + 1))]);
        }
    }

private:
    std::mt19937_64 engine_;
};

} // namespace engine
