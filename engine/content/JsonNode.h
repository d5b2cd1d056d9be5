#pragma once
// Content nodes over parsed JSON documents. The JSON library stays in the .cpp.

#include "engine/content/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::content {

class JsonDocument {
public:
    // Parses `text`; on failure `error` says where and what, and root() is null.
    static std::unique_ptr<JsonDocument> parse(const std::string& text, std::string& error);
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
