#pragma once
// A dataset folder in a fresh temporary directory, for the AR tests.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test {

class DataSetFolder {
public:
    DataSetFolder() {
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("roomquest-ar-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(root / "ImageTargets");
    }
    ~DataSetFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    DataSetFolder(const DataSetFolder&) = delete;
    DataSetFolder& operator=(const DataSetFolder&) = delete;

    std::filesystem::path folder() const { return root / "ImageTargets"; }
    // The dataset path: the manifest without ".json".
    std::string path(const std::string& name) const { return (folder() / name).string(); }

    void write(const std::string& relative, const std::string& text) const {
        auto p = folder() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // The start of a PNG file of the given size: signature and header chunk.
    void writePng(const std::string& relative, int w = 64, int h = 32) const {
        std::string bytes = "\x89PNG\r\n\x1a\n";
        bytes += std::string("\0\0\0\x0dIHDR", 8);
        for (int v : {w, h})
            for (int shift : {24, 16, 8, 0})
                bytes += static_cast<char>((v >> shift) & 0xFF);
        bytes += std::string("\x08\x06\0\0\0", 5);
        write(relative, bytes);
    }
    // A valid dataset `name` whose targets have images under "<name>/".
    void writeDataSet(const std::string& name, const std::vector<std::string>& targets) const {
        std::string list;
        for (auto& t : targets) {
            writePng(name + "/" + t + ".png");
            list += std::string(list.empty() ? "" : ",") + "{\"name\": \"" + t +
                    "\", \"image\": \"" + name + "/" + t + ".png\", \"width\": 0.2}";
        }
        write(name + ".json", "{\"name\": \"" + name + "\", \"targets\": [" + list + "]}");
    }

    std::filesystem::path root;
};

} // namespace test
