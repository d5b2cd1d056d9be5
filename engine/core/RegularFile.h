#pragma once
// Reading the whole of a file that is a regular file. Anything else a path may name (a
// folder, a FIFO, a device, a socket) is refused before a byte is read, so that a pipe
// named by mistake never blocks the reader. Writing a whole file atomically, never
// through a link planted beside it.

#include <filesystem>
#include <string>
#include <string_view>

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

// Writes a file whole or not at all. The bytes go to a new temporary file beside it
// ("<file>.part-XXXXXX", created exclusively, so that no link or FIFO planted at some
// name is ever written through and two writers never share one), are flushed to the
// device, and the temporary is renamed over `file` (a link at `file` itself is replaced,
// not followed). Until commit() succeeds, `file` keeps its earlier content; a write that
// is abandoned removes its temporary.
class AtomicFileWrite {
public:
    AtomicFileWrite() = default;
    ~AtomicFileWrite();
    AtomicFileWrite(const AtomicFileWrite&) = delete;
    AtomicFileWrite& operator=(const AtomicFileWrite&) = delete;

    // Creates the temporary with `mode` (less the umask). False with `error` ("cannot
    // create a temporary file beside 'FILE': Permission denied").
    bool open(const std::filesystem::path& file, std::string& error, unsigned mode = 0666);
    // Appends bytes; a failure is kept and reported by flush() or commit().
    bool write(const void* data, size_t size);
    // Flushes the temporary to the device and closes it.
    bool flush(std::string& error);
    // Flushes (when not done yet), renames the temporary over the file and flushes the
    // folder. A failure of that last step only is kept in warning(): the file is written.
    bool commit(std::string& error);

    const std::filesystem::path& temporary() const { return temporary_; }

    // Removes the temporaries of `file` that writers on this machine left when they were
    // killed (their process is gone). Only for a file whose writers hold a lock, so that
    // no live writer's temporary is taken for a dead one's. Returns how many went.
    static int removeAbandoned(const std::filesystem::path& file);
    const std::string& warning() const { return warning_; }

private:
    void abandon();

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    int writeErrno_ = 0;
    bool committed_ = false;
    std::string warning_;
};

// Writes `bytes` to `file` with an AtomicFileWrite.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);

// Whether `file` (links followed) is a regular file, without opening it: a FIFO named
// as a file is never opened, so that nothing waits for a writer. Ok, Missing or
// NotRegular, with `error` as readRegularFile() says it.
FileRead regularFileAt(const std::filesystem::path& file, std::string& error);

} // namespace engine
