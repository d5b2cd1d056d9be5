#pragma once
// Reading the whole of a file that is a regular file. Anything else a path may name (a
// folder, a FIFO, a device, a socket) is refused before a byte is read, so that a pipe
// named by mistake never blocks the reader.

#include <filesystem>
#include <string>

namespace engine {

enum class FileRead {
    Ok,
    Missing,    // nothing at the path
    NotRegular, // a folder, a FIFO, a device...
    Unreadable, // no permission, or the read failed
};

// Reads `file` into `out`. On failure `error` says why, without the path
// ("is a folder, not a file", "cannot be opened: Permission denied").
FileRead readRegularFile(const std::filesystem::path& file, std::string& out, std::string& error);

// What a file type is called in messages ("a folder", "a FIFO").
const char* fileTypeName(std::filesystem::file_type type);

} // namespace engine
