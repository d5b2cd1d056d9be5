/*
 * Opens a path, checks the type of what was opened, then reads it to the end in blocks. Failures
 * return a FileRead value and put a reason in error. The descriptor is closed on each path out
 * once it has been opened.
 */
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Regular files are not tested for, because the caller has already ruled them out. Links are
// absent too: open() follows them, so fstat() describes the target.
std::filesystem::file_type typeOfMode(mode_t mode) {
    using T = std::filesystem::file_type;
    if (S_ISDIR(mode))
        return T::directory;
    if (S_ISFIFO(mode))
        return T::fifo;
    if (S_ISCHR(mode))
        return T::character;
    if (S_ISBLK(mode))
        return T::block;
    if (S_ISSOCK(mode))
        return T::socket;
    return T::unknown;
}

} // namespace

const char* fileTypeName(std::filesystem::file_type type) {
    using T = std::filesystem::file_type;
    switch (type) {
    case T::regular:
        return "a regular file";
    case T::directory:
        return "a folder";
    case T::symlink:
        return "a symbolic link";
    case T::fifo:
        return "a FIFO";
    case T::character:
    case T::block:
        return "a device";
    case T::socket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

FileRead readRegularFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    // Opened without blocking (a FIFO would otherwise wait for a writer here), then
    // checked on the open descriptor, so that the file read is the file checked.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved first, because building the message may change errno before it is compared.
        int cause = errno;
        error = std::string("cannot be opened: ") + std::strerror(cause);
        return cause == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::string("cannot be examined: ") + std::strerror(errno);
        ::close(fd);
        return FileRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string("is ") + fileTypeName(typeOfMode(st.st_mode)) + ", not a regular file";
        ::close(fd);
        return FileRead::NotRegular;
    }
    // Failures before this point leave the caller's text untouched; a failed read leaves what was
    // read so far.
    out.clear();
    // The size is only a hint for reserving memory; the loop runs until read() returns 0.
    if (st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the call before any data arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return FileRead::Unreadable;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return FileRead::Ok;
}

} // namespace engine
