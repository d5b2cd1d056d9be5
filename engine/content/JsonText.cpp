#include "engine/content/JsonText.h"

#include <algorithm>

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

// Builds the value from the parser's events, in one pass: each value goes straight into
// its container (the library's callback parser searches the container again after every
// member, which makes long arrays quadratic). On the way it keeps the depth limit, names
// every member given twice in one object (the last one is kept, as the library does) and
// knows the JSON pointer of the value being read, for the errors the library reports
// without one.
class DomBuilder : public json::json_sax_t {
public:
    explicit DomBuilder(const JsonTextOptions& options) : options_(options) {}

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(v); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        Frame& top = stack_.back();
        if (options_.duplicates && top.value->contains(k))
            options_.duplicates->push_back(containerPointer() + "/" + escapePointerToken(k));
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        fault_ = Fault::Library;
        faultId_ = e.id;
        faultText_ = e.what();
        faultPosition_ = position;
        return false;
    }

    enum class Fault { None, Library, TooDeep };
    Fault fault() const { return fault_; }
    int faultId() const { return faultId_; }
    const std::string& faultText() const { return faultText_; }
    // How many bytes the parser had read when it failed.
    std::size_t faultPosition() const { return faultPosition_; }
    json& root() { return root_; }

    // The pointer of the value the parser is reading now.
    std::string pending() const {
        std::string p = containerPointer();
        if (!stack_.empty())
            p += "/" + slot(stack_.back(), false);
        return p;
    }

private:
    struct Frame {
        json* value;
        std::string key; // the member being read, in an object
    };

    // The pointer of the innermost container ("" for the whole document).
    std::string containerPointer() const {
        std::string p;
        for (size_t i = 0; i + 1 < stack_.size(); ++i)
            p += "/" + slot(stack_[i], true);
        return p;
    }
    // The token of the value a container is reading now: the current key of an object;
    // in an array, the index of its last element when that is the container being read
    // (`placed`), else of the element to come.
    static std::string slot(const Frame& f, bool placed) {
        if (!f.value->is_array())
            return escapePointerToken(f.key);
        return std::to_string(f.value->size() - (placed ? 1 : 0));
    }

    // Places a value in the innermost container (or as the document) and returns it.
    template <class V> json* place(V&& v) {
        if (stack_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            top.value->emplace_back(std::forward<V>(v));
            return &top.value->back();
        }
        json& member = (*top.value)[top.key];
        member = json(std::forward<V>(v));
        return &member;
    }
    template <class V> bool put(V&& v) {
        place(std::forward<V>(v));
        return true;
    }
    bool open(json container) {
        if (static_cast<int>(stack_.size()) >= options_.maxDepth) {
            fault_ = Fault::TooDeep;
            return false;
        }
        json* made = place(std::move(container));
        stack_.push_back({made, {}});
        return true;
    }
    bool close() {
        if (!stack_.empty())
            stack_.pop_back();
        return true;
    }

    const JsonTextOptions& options_;
    json root_;
    std::vector<Frame> stack_;
    Fault fault_ = Fault::None;
    int faultId_ = 0;
    std::string faultText_;
    std::size_t faultPosition_ = 0;
};

// "parse error at line L, column C: " for the byte at `offset` (lines and columns
// from 1, columns counted in bytes, as the library counts them).
std::string placeOf(std::string_view text, size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return "parse error at line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": ";
}

// The library's text for an exception, without its "[json.exception.x.y] " prefix.
std::string libraryMessage(std::string_view text) {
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
    // No JSON text holds a NUL byte (inside a string it is written \u0000), but the
    // library takes one as the end of the input: the text is read up to the first NUL,
    // and a NUL the reading gets to is an error of its own.
    const size_t nul = text.find('\0');
    const std::string_view read = text.substr(0, nul);
    DomBuilder builder(options);
    bool parsed = false;
    try {
        parsed = json::sax_parse(read.begin(), read.end(), &builder);
    } catch (const json::exception& e) {
        error.message = libraryMessage(e.what());
        return std::nullopt;
    }
    const bool reachedNul = nul != std::string_view::npos &&
                            (parsed || (builder.fault() == DomBuilder::Fault::Library &&
                                        builder.faultPosition() > read.size()));
    if (reachedNul) {
        error.message = placeOf(text, nul) +
                        "syntax error - a NUL byte (U+0000), which JSON text holds nowhere "
                        "(in a string it is written \\u0000)";
        return std::nullopt;
    }
    if (parsed)
        return std::move(builder.root());
    switch (builder.fault()) {
    case DomBuilder::Fault::TooDeep:
        error.pointer = briefPointer(builder.pending());
        error.message =
            "arrays and objects nest deeper than " + std::to_string(options.maxDepth) + " levels";
        break;
    case DomBuilder::Fault::Library:
    case DomBuilder::Fault::None: {
        std::string message = libraryMessage(builder.faultText());
        if (builder.faultId() == 406) {
            // The library's only range error while parsing: "number overflow parsing
            // '1e999'".
            std::string number;
            if (auto open = message.find('\''), close = message.rfind('\'');
                open != std::string::npos && close > open)
                number = message.substr(open + 1, close - open - 1);
            error.pointer = briefPointer(builder.pending());
            error.message = "the number " + number + " is beyond the range of a double";
        } else {
            // "parse error at line 3, column 5: syntax error while parsing value - ..."
            error.message = message;
        }
        break;
    }
    }
    return std::nullopt;
}

} // namespace engine::content
