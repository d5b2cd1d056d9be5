#pragma once
// A read-only view of one value of a content file, independent of the JSON library
// (which stays inside the loader's .cpp files). Every node knows its JSON pointer, so
// that errors can name where they are.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

class Node {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    virtual ~Node() = default;

    virtual Type type() const = 0;
    virtual bool boolean() const = 0;
    virtual double number() const = 0;
    // True for a number written without fraction or exponent.
    virtual bool isInteger() const = 0;
    // The exact value of such a number when the type holds it, read as an integer
    // (never through a double); nullopt for any other value.
    virtual std::optional<std::int64_t> int64() const = 0;
    virtual std::optional<std::uint64_t> uint64() const = 0;
    virtual std::string text() const = 0;
    // Array length or member count.
    virtual size_t size() const = 0;
    virtual std::unique_ptr<Node> at(size_t index) const = 0;
    // Null when the member is absent.
    virtual std::unique_ptr<Node> member(std::string_view key) const = 0;
    virtual std::vector<std::string> memberNames() const = 0;
    // The JSON pointer of this value in its file ("/components/0/delay").
    virtual std::string pointer() const = 0;

    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    static const char* typeName(Type t);
    // True when a number can be held by an int.
    static bool fitsInt(double v);
    // The value of a number written as an integer that an int holds.
    std::optional<int> intValue() const;
    // The value of an integral number (written as an integer, or as 3.0 or 1e3) that
    // lies in [min, max]; nullopt for any other value.
    std::optional<std::int64_t> integralIn(std::int64_t min, std::int64_t max) const;
    // A number as content wrote it, for messages.
    static std::string numberText(double v);
    // How deep content may nest objects and parts.
    static constexpr int kMaxDepth = 256;
};

} // namespace engine::content
