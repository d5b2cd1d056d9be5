#include "engine/content/JsonNode.h"

#include <nlohmann/json.hpp>

#include <set>

namespace engine::content {

using json = nlohmann::json;

namespace {

std::string escapePointerToken(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

class JsonNode : public Node {
public:
    JsonNode(const json& j, std::string pointer) : j_(j), pointer_(std::move(pointer)) {}

    Type type() const override {
        switch (j_.type()) {
        case json::value_t::null:
        case json::value_t::discarded:
            return Type::Null;
        case json::value_t::boolean:
            return Type::Bool;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return Type::Number;
        case json::value_t::string:
            return Type::String;
        case json::value_t::array:
        case json::value_t::binary:
            return Type::Array;
        case json::value_t::object:
            return Type::Object;
        }
        return Type::Null;
    }
    bool boolean() const override { return j_.is_boolean() && j_.get<bool>(); }
    double number() const override { return j_.is_number() ? j_.get<double>() : 0.0; }
    bool isInteger() const override { return j_.is_number_integer() || j_.is_number_unsigned(); }
    std::string text() const override {
        return j_.is_string() ? j_.get<std::string>() : std::string();
    }
    size_t size() const override { return j_.is_array() || j_.is_object() ? j_.size() : 0; }
    std::unique_ptr<Node> at(size_t i) const override {
        static const json null;
        if (!j_.is_array() || i >= j_.size())
            return std::make_unique<JsonNode>(null, pointer_ + "/" + std::to_string(i));
        return std::make_unique<JsonNode>(j_[i], pointer_ + "/" + std::to_string(i));
    }
    std::unique_ptr<Node> member(std::string_view key) const override {
        if (!j_.is_object())
            return nullptr;
        auto it = j_.find(std::string(key));
        if (it == j_.end())
            return nullptr;
        return std::make_unique<JsonNode>(*it,
                                          pointer_ + "/" + escapePointerToken(std::string(key)));
    }
    std::vector<std::string> memberNames() const override {
        std::vector<std::string> out;
        if (j_.is_object())
            for (auto it = j_.begin(); it != j_.end(); ++it)
                out.push_back(it.key());
        return out;
    }
    std::string pointer() const override { return pointer_.empty() ? "/" : pointer_; }

private:
    const json& j_;
    std::string pointer_;
};

} // namespace

struct JsonDocument::Impl {
    json root;
    std::vector<std::string> duplicates;
};

namespace {

// Follows the parse to name every member given twice in one object (the library keeps
// the last silently; an author who wrote a field twice wants to know).
class DuplicateFinder {
public:
    explicit DuplicateFinder(std::vector<std::string>& out) : out_(out) {}

    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            stack_.push_back({false, 0, {}, {}});
            break;
        case json::parse_event_t::array_start:
            stack_.push_back({true, 0, {}, {}});
            break;
        case json::parse_event_t::key: {
            Frame& top = stack_.back();
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second)
                out_.push_back(pointer() + "/" + escapePointerToken(top.key));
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

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
        std::set<std::string> keys;
    };
    // A value of the innermost container is complete.
    void next() {
        if (!stack_.empty() && stack_.back().array)
            ++stack_.back().index;
    }
    // The pointer of the innermost container.
    std::string pointer() const {
        std::string p;
        for (size_t i = 0; i + 1 < stack_.size(); ++i)
            p += "/" + (stack_[i].array ? std::to_string(stack_[i].index)
                                        : escapePointerToken(stack_[i].key));
        return p.empty() ? "/" : p;
    }
    std::vector<std::string>& out_;
    std::vector<Frame> stack_;
};

} // namespace

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;

std::unique_ptr<JsonDocument> JsonDocument::parse(const std::string& text, std::string& error) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument());
    try {
        // Object members are visited in key order; nothing in the format depends on
        // the order of members, only on the order inside arrays.
        doc->impl_->root = json::parse(text, DuplicateFinder(doc->impl_->duplicates));
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        error = e.what();
        if (auto close = error.find("] ");
            error.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            error = error.substr(close + 2);
        return nullptr;
    }
    return doc;
}

const std::vector<std::string>& JsonDocument::duplicateMembers() const {
    return impl_->duplicates;
}

std::unique_ptr<Node> JsonDocument::root() const {
    return std::make_unique<JsonNode>(impl_->root, "");
}

} // namespace engine::content
