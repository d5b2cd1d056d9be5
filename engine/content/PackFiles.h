#pragma once
// The files of a content pack. Every path content names is relative to the pack's
// folder and must stay inside it: absolute paths, ".." and symbolic links that lead
// out of the pack are refused.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::content {

class PackFiles {
public:
    // `root` is the pack's folder; valid() is false when it is not a readable folder.
    explicit PackFiles(const std::string& root);

    bool valid() const { return !root_.empty(); }
    const std::filesystem::path& root() const { return root_; }

    // The absolute path of `relative` inside the pack. Empty with `error` set when the
    // path is not a plain relative path, leaves the pack, or (with mustExist) names
    // nothing. A path found once is not looked up on the disk again (each pack path
    // is made canonical once); a path not found is looked up each time.
    std::optional<std::filesystem::path> resolve(const std::string& relative, std::string& error,
                                                 bool mustExist = true) const;

    // The pack-relative names of the files a list entry names, in file-name order:
    //   "file.json"         that file (it must exist)
    //   "folder" "folder/"  every .json file below the folder
    //   "a/*/b-*.json"      every file matching the pattern: * and ? within one
    //                       name, ** for any number of folders; a pattern that
    //                       matches folders takes the .json files below them
    // Empty with `error` set on a bad entry; a pattern that matches nothing is not an error.
    std::vector<std::string> expand(const std::string& entry, std::string& error) const;

    // resolve() for a file that must be a regular file (not a folder, a FIFO, a device).
    std::optional<std::filesystem::path> resolveFile(const std::string& relative,
                                                     std::string& error) const;

    // Reads a whole regular file; false with `error` set.
    bool read(const std::string& relative, std::string& text, std::string& error) const;

    // Orders fragment files by their file name, then by their path.
    static void sortByFileName(std::vector<std::string>& files);

private:
    bool inside(const std::filesystem::path& canonical) const;
    std::vector<std::string> filesBelow(const std::filesystem::path& folder, bool jsonOnly) const;

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, std::filesystem::path> found_; // by relative path
};

} // namespace engine::content
