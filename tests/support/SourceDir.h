#pragma once
// The source tree's top folder, where the demo pack lives: the test runner's
// ROOMQUEST_SOURCE_DIR, else the nearest folder above the working directory that
// holds content/demo/project.json, else ".".

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

inline std::string sourceDir() {
    if (const char* s = std::getenv("ROOMQUEST_SOURCE_DIR"))
        return s;
    for (auto p = std::filesystem::current_path(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "content/demo/project.json"))
            return p.string();
        if (p == p.parent_path())
            break;
    }
    return ".";
}

} // namespace test
