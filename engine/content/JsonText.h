#pragma once
// Parsing JSON text for every reader of the system (content files, scripts, the
// preference file, dataset manifests, mission lists), in one pass (time linear in the
// text), with each failure reported instead of thrown: a syntax error (a NUL byte
// among them) with its line and column, a number beyond the range of a double and
// nesting deeper than the reader allows with the JSON pointer where they are.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

struct JsonTextOptions {
    // Arrays and objects inside each other up to this many levels; deeper is an error
    // (nothing that reads the value afterwards need guard its own recursion).
    int maxDepth = 1024;
    // When set, receives the JSON pointers of members given a second time in their
    // object (the library keeps the last one).
    std::vector<std::string>* duplicates = nullptr;
};

struct JsonTextError {
    // The JSON pointer of the value at fault ("/" for the whole document); empty when the
    // message itself says where (a syntax error's line and column).
    std::string pointer;
    std::string message;
    // "pointer: message", or the message alone.
    std::string text() const { return pointer.empty() ? message : pointer + ": " + message; }
};

// The parsed value, or nullopt with `error` saying where and what.
std::optional<nlohmann::json> parseJsonText(std::string_view text, JsonTextError& error,
                                            const JsonTextOptions& options = {});

// A JSON pointer token: "~" and "/" escaped.
std::string escapePointerToken(std::string_view key);

// "/" for the whole document, the pointer itself otherwise.
inline std::string shownPointer(const std::string& pointer) {
    return pointer.empty() ? "/" : pointer;
}

} // namespace engine::content
