/*
 * Wraps parsed nlohmann JSON as the library-independent Node view. JsonDocument::parse hands the
 * text to parseJsonText and keeps the resulting tree and the list of duplicate members; root()
 * then gives the first node, and at() and member() make further nodes on demand, each extending
 * its parent's JSON pointer. Nodes refer into the document's tree and do not own it, so the
 * document must outlive them all.
 */
#include "engine/content/JsonNode.h"

#include "engine/content/JsonText.h"

#include <limits>

namespace engine::content {

using json = nlohmann::json;

namespace {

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
    std::optional<std::int64_t> int64() const override {
        // The unsigned case must come first, because the library's is_number_integer is also true
        // for unsigned values. 9223372036854775808 is one past the int64 maximum and gives nullopt
        // here instead of wrapping to a negative number.
        if (j_.is_number_unsigned()) {
            auto u = j_.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return static_cast<std::int64_t>(u);
        }
        if (j_.is_number_integer())
            return j_.get<std::int64_t>();
        return std::nullopt;
    }
    std::optional<std::uint64_t> uint64() const override {
        if (j_.is_number_unsigned())
            return j_.get<std::uint64_t>();
        // Reached only by signed integers: 5 stored as signed gives 5, while -1 gives nullopt.
        if (j_.is_number_integer() && j_.get<std::int64_t>() >= 0)
            return static_cast<std::uint64_t>(j_.get<std::int64_t>());
        return std::nullopt;
    }
    std::string text() const override {
        return j_.is_string() ? j_.get<std::string>() : std::string();
    }
    size_t size() const override { return j_.is_array() || j_.is_object() ? j_.size() : 0; }
    std::unique_ptr<Node> at(size_t i) const override {
        // Static because the returned node keeps a reference to it after this call ends.
        static const json null;
        // An index past the end, or a value that is no array, gives a null node rather than a null
        // pointer, so callers may dereference the result. Its pointer still names the place asked
        // for.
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
        // Escaping keeps a key with a slash as one token: "a/b" under "/x" becomes "/x/a~1b".
        return std::make_unique<JsonNode>(*it, pointer_ + "/" + escapePointerToken(key));
    }
    std::vector<std::string> memberNames() const override {
        std::vector<std::string> out;
        if (j_.is_object())
            for (auto it = j_.begin(); it != j_.end(); ++it)
                out.push_back(it.key());
        return out;
    }
    std::string pointer() const override { return shownPointer(pointer_); }

private:
    const json& j_;
    std::string pointer_;
};

} // namespace

// A scene object nests in two levels (the object and its "children" array), so content
// within the loader's own nesting limit stays well inside this one.
constexpr int kMaxJsonDepth = 4 * Node::kMaxDepth;

struct JsonDocument::Impl {
    json root;
    std::vector<std::string> duplicates;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;

std::unique_ptr<JsonDocument> JsonDocument::parse(const std::string& text, std::string& error,
                                                  std::string* pointer) {
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<JsonDocument> doc(new JsonDocument());
    // Object members are visited in key order; nothing in the format depends on the
    // order of members, only on the order inside arrays.
    JsonTextError fault;
    auto root = parseJsonText(text, fault,
                              {.maxDepth = kMaxJsonDepth, .duplicates = &doc->impl_->duplicates});
    // When the caller gave no `pointer`, the place goes to the front of the message instead, so it
    // is not lost.
    if (!root) {
        error = pointer ? fault.message : fault.text();
        if (pointer)
            *pointer = fault.pointer;
        return nullptr;
    }
    doc->impl_->root = std::move(*root);
    return doc;
}

const std::vector<std::string>& JsonDocument::duplicateMembers() const {
    return impl_->duplicates;
}

std::unique_ptr<Node> JsonDocument::root() const {
    // The node refers to impl_->root, so it is usable only while this document lives.
    return std::make_unique<JsonNode>(impl_->root, "");
}

} // namespace engine::content
