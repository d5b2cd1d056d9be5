#include "engine/content/JsonText.h"

#include <set>

namespace engine::content {

using json = nlohmann::json;

std::string escapePointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

namespace {

// Thrown by the tracker to end a parse that nests too deep.
struct TooDeep {};

// Follows the parse to know the JSON pointer of the value being read (for errors the
// library reports without one) and to name every member given twice in one object.
class ParseTracker {
public:
    ParseTracker(const JsonTextOptions& options) : options_(options) {}

    bool event(json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (static_cast<int>(stack_.size()) >= options_.maxDepth)
                throw TooDeep{};
            stack_.push_back({event == json::parse_event_t::array_start, 0, {}, {}});
            break;
        case json::parse_event_t::key: {
            Frame& top = stack_.back();
            top.key = parsed.get<std::string>();
            if (options_.duplicates && !top.keys.insert(top.key).second)
                options_.duplicates->push_back(containerPointer() + "/" +
                                               escapePointerToken(top.key));
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!stack_.empty())
                stack_.pop_back();
            next();
            break;
        case json::parse_event_t::value:
            next();
            break;
        }
        return true;
    }

    // The pointer of the value the parser is reading now.
    std::string pending() const {
        std::string p = containerPointer();
        if (!stack_.empty())
            p += "/" + token(stack_.back());
        return p;
    }

    // The pointer of the innermost container ("" for the whole document).
    std::string containerPointer() const {
        std::string p;
        for (size_t i = 0; i + 1 < stack_.size(); ++i)
            p += "/" + token(stack_[i]);
        return p;
    }

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
        std::set<std::string> keys;
    };
    static std::string token(const Frame& f) {
        return f.array ? std::to_string(f.index) : escapePointerToken(f.key);
    }
    // A value of the innermost container is complete.
    void next() {
        if (!stack_.empty() && stack_.back().array)
            ++stack_.back().index;
    }
    const JsonTextOptions& options_;
    std::vector<Frame> stack_;
};

// The library's text for an exception, without its "[json.exception.x.y] " prefix.
std::string libraryMessage(const json::exception& e) {
    std::string_view text = e.what();
    if (auto close = text.find("] "); text.starts_with("[json.exception") && close != text.npos)
        text.remove_prefix(close + 2);
    return std::string(text);
}

// A pointer for a message, cut short when nesting made it long.
std::string briefPointer(const std::string& pointer) {
    constexpr size_t kShown = 80;
    if (pointer.size() <= kShown)
        return shownPointer(pointer);
    return pointer.substr(0, kShown) + "...";
}

} // namespace

std::optional<json> parseJsonText(std::string_view text, JsonTextError& error,
                                  const JsonTextOptions& options) {
    error = {};
    ParseTracker tracker(options);
    try {
        return json::parse(text.begin(), text.end(),
                           [&tracker](int, json::parse_event_t event, json& parsed) {
                               return tracker.event(event, parsed);
                           });
    } catch (const json::parse_error& e) {
        // "parse error at line 3, column 5: syntax error while parsing value - ..."
        error.message = libraryMessage(e);
    } catch (const json::out_of_range& e) {
        // The library's only range error while parsing: "number overflow parsing '1e999'".
        std::string message = libraryMessage(e);
        std::string number;
        if (auto open = message.find('\''), close = message.rfind('\'');
            open != std::string::npos && close > open)
            number = message.substr(open + 1, close - open - 1);
        error.pointer = briefPointer(tracker.pending());
        error.message = "the number " + number + " is beyond the range of a double";
    } catch (const json::exception& e) {
        error.message = libraryMessage(e);
    } catch (const TooDeep&) {
        error.pointer = briefPointer(tracker.pending());
        error.message =
            "arrays and objects nest deeper than " + std::to_string(options.maxDepth) + " levels";
    }
    return std::nullopt;
}

} // namespace engine::content
