#pragma once
// Comparisons held by an asset: each pack compares its a with its b by its test and
// runs its response when the comparison holds; Test runs the packs in array order.
// Registered for int, float and text values (IntGlobalIfEvent, FloatGlobalIfEvent,
// StringGlobalIfEvent); texts compare ordinally.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class TestType : int32_t {
    more = 0,      // a > b
    less = 1,      // a < b
    moreEqual = 2, // a >= b
    lessEqual = 3, // a <= b
    equal = 4,     // a == b
};

template <class T> struct IfEventPack {
    T a{}, b{};
    TestType test = TestType::equal;
    engine::CallbackList<> response;

    // False for a test outside the table.
    bool Holds() const {
        switch (test) {
        case TestType::more:
            return a > b;
        case TestType::less:
            return a < b;
        case TestType::moreEqual:
            return a >= b;
        case TestType::lessEqual:
            return a <= b;
        case TestType::equal:
            return a == b;
        }
        return false;
    }
};

template <class T> class GlobalIfEvent : public engine::Asset {
public:
    std::vector<IfEventPack<T>> packs;

    void Test() {
        for (auto& pack : packs)
            if (pack.Holds())
                pack.response.invoke();
    }
};

class IntGlobalIfEvent : public GlobalIfEvent<int32_t> {};
class FloatGlobalIfEvent : public GlobalIfEvent<float> {};
class StringGlobalIfEvent : public GlobalIfEvent<std::string> {};

} // namespace game
