#pragma once
// Content nodes over parsed JSON documents. The JSON library stays in the .cpp.

#include "engine/content/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::content {

class JsonDocument {
public:
    // Parses `text`; null on failure, with `error` saying what and where: a line and
    // column in the message, or the JSON pointer of the value at fault in `pointer`
    // when given (else at the front of the message).
    static std::unique_ptr<JsonDocument> parse(const std::string& text, std::string& error,
                                               std::string* pointer = nullptr);
    ~JsonDocument();
    std::unique_ptr<Node> root() const;
    // JSON pointers of the members given a second time in their object (the last
    // one is kept).
    const std::vector<std::string>& duplicateMembers() const;

private:
    JsonDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::content
