// Reading the values of the loader's documents (Node.h).

#include "engine/content/Node.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::content {

const char* Node::typeName(Type t) {
    switch (t) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return "a boolean";
    case Type::Number:
        return "a number";
    case Type::String:
        return "a text";
    case Type::Array:
        return "an array";
    case Type::Object:
        return "an object";
    }
    return "?";
}

// Tests the range only: 2.5 passes, and NaN fails because both comparisons are false.
bool Node::fitsInt(double v) {
    return v >= static_cast<double>(std::numeric_limits<int>::min()) &&
           v <= static_cast<double>(std::numeric_limits<int>::max());
}

// Goes through int64(), so 3.0 or 1e3 gives nullopt here, though integralIn() accepts them.
std::optional<int> Node::intValue() const {
    auto v = int64();
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

namespace {

// 2^63, exactly, as a double.
constexpr double kTwoPow63 = 9223372036854775808.0;

} // namespace

std::optional<std::int64_t> Node::integralIn(std::int64_t min, std::int64_t max) const {
    std::optional<std::int64_t> v = int64();
    // An integer too big for int64 stops here with nullopt; going through a double could round it.
    if (!v && isNumber() && !isInteger()) {
        double d = number();
        // The range test must precede the cast, which is undefined for a double outside int64.
        // -2^63 fits; 2^63 is one past the maximum, hence the strict `<`.
        if (std::floor(d) == d && d >= -kTwoPow63 && d < kTwoPow63)
            v = static_cast<std::int64_t>(d);
    }
    if (!v || *v < min || *v > max)
        return std::nullopt;
    return v;
}

std::string Node::numberText(double v) {
    char buf[32];
    // 17 significant digits tell any two doubles apart, so 0.1 prints as 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace engine::content
