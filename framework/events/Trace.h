#pragma once
// The author's trace lines of events and variables (see engine/core/Log.h), and the
// helpers the subsystems write theirs with.

#include "engine/core/Asset.h"

#include <sstream>
#include <string>
#include <type_traits>

namespace game {

// True when the asset's world is tracing.
bool tracing(const engine::Asset& asset);
// An object as trace lines name it: "'onWin'" (an asset's id, else its name).
std::string traceName(const engine::Object& o);

// A value as a trace line shows it; empty for a value it does not show.
template <class T> std::string traceValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::ostringstream s;
        s << v;
        return s.str();
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "\"" + v + "\"";
    } else {
        return {};
    }
}

// "event 'onWin' raised (value) by <cause>".
void traceRaise(const engine::Asset& event, const std::string& value = {});
// "variable 'score' set to 3 by <cause>". A variable that code sets every frame (a
// progress, a clock) gets one line saying so, and none more until it rests a frame;
// a set by a callback entry always gets its line. `lastFrame` and `quiet` are the
// variable's own.
void traceSet(const engine::Asset& variable, const std::string& value, long& lastFrame,
              bool& quiet);

} // namespace game
