#pragma once
// The comparisons of IfIntEventNewVersion and IfIntEventSuperEdition, applied to a
// compared value v and a test value. A value outside the table never holds.

#include <cstdint>

namespace game {

enum class CompareOperation : int32_t {
    equals = 0,    // v = test
    less = 1,      // v < test
    more = 2,      // v > test
    lessEqual = 3, // v <= test
    moreEqual = 4, // v >= test
    different = 5, // v != test
};

bool compare(CompareOperation how, int32_t value, int32_t test);

} // namespace game
