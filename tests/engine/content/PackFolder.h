#pragma once
// A content pack written by a test into a fresh temporary folder, removed at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace test {

class PackFolder {
public:
    PackFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rq-pack-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~PackFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PackFolder(const PackFolder&) = delete;
    PackFolder& operator=(const PackFolder&) = delete;

    std::string path() const { return path_.string(); }
    // Writes a file of the pack, making its folders.
    void write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path path_;
};

} // namespace test
