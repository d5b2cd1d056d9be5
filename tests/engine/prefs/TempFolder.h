/*
 * Gives a test its own disk space: the constructor makes the folder, the destructor deletes it,
 * and the free functions read, write and clean up files in it.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its content at the
// end of the test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace engine::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rq-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer; on success `pattern`
        // holds the real name.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeAll(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

// The temporary files a save leaves behind in `folder` ("<file>.part-..."), removed.
inline int removeTemporaries(const std::filesystem::path& folder) {
    int found = 0;
    std::error_code ec;
    // A folder that cannot be opened gives an empty range, so the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().find(".part-") != std::string::npos) {
            std::filesystem::remove(entry.path(), ec);
            ++found;
        }
    return found;
}

} // namespace engine::test
