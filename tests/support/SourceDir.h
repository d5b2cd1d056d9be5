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

// The build's top folder: ROOMQUEST_BINARY_DIR, else the one above the running test
// program's folder (build/tests/app_tests).
inline std::string binaryDir() {
    if (const char* b = std::getenv("ROOMQUEST_BINARY_DIR"))
        return b;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("build") : self.parent_path().parent_path().string();
}

} // namespace test
