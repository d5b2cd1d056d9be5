/*
 * Reads whole regular files and replaces files through a temporary that is renamed into place.
 * Both reading functions turn a stat mode into a result code and a message fragment without the
 * path, which the caller can put after a file name. A replacement runs open, write, flush, commit
 * on one AtomicFileWrite, whose state lies in the descriptor, the temporary's path and the first
 * write error. The temporary's name carries the writer's process id, which removeAbandoned later
 * parses to tell leftovers from files in use.
 */
#include "engine/core/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Both callers come here only after S_ISREG has failed and after links were followed, so neither a
// regular file nor a symbolic link has a case.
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
        // Copied at once, since building the message may change errno before the result is chosen
        // from it.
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
    // Failures above leave the caller's text untouched; a read error further down leaves in it the
    // bytes read so far.
    out.clear();
    // The size only saves reallocations. The loop reads until read() returns 0, so a file that
    // grows meanwhile, or reports size 0, is still read to its end.
    if (st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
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

// Needs only search permission on the folders, so a file the process may not read still gives Ok
// here, while readRegularFile() would give Unreadable.
FileRead regularFileAt(const std::filesystem::path& file, std::string& error) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        int cause = errno;
        error = std::string("cannot be opened: ") + std::strerror(cause);
        return cause == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string("is ") + fileTypeName(typeOfMode(st.st_mode)) + ", not a regular file";
        return FileRead::NotRegular;
    }
    return FileRead::Ok;
}

namespace {

std::string quoted(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

std::string because(int cause) {
    return std::string(": ") + std::strerror(cause);
}

// A name no other writer takes: the process, a counter and the clock. Only the
// creation with O_EXCL decides; a name in use is tried again with the next one.
std::string uniqueSuffix() {
    // Shared by all threads of the process, so each call gets its own number. Process 4321 on its
    // first call gets something like ".part-4321-0-3fa2b1", the clock cut to its low 24 bits, at
    // most six hex digits.
    static std::atomic<unsigned> counter{0};
    auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char text[64];
    std::snprintf(text, sizeof text, ".part-%ld-%u-%llx", static_cast<long>(::getpid()),
                  counter.fetch_add(1), ticks & 0xFFFFFFull);
    return text;
}

} // namespace

AtomicFileWrite::~AtomicFileWrite() {
    if (!committed_)
        abandon();
}

// Harmless to repeat: the descriptor and path are reset, so a second call neither closes a reused
// descriptor nor unlinks a name that is no longer ours.
void AtomicFileWrite::abandon() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool AtomicFileWrite::open(const std::filesystem::path& file, std::string& error, unsigned mode) {
    // An object opened again before its commit drops its earlier temporary first.
    abandon();
    file_ = file;
    committed_ = false;
    writeErrno_ = 0;
    warning_.clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = file;
        candidate += uniqueSuffix();
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = candidate;
            return true;
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail the same way each time.
        if (errno != EEXIST) {
            error = "cannot create a temporary file beside " + quoted(file) + because(errno);
            return false;
        }
    }
    error = "cannot create a temporary file beside " + quoted(file) + ": every name tried is taken";
    return false;
}

int AtomicFileWrite::removeAbandoned(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".part-";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // For "data.json" the prefix has 15 characters, so in "data.json.part-4321-0-3fa2b1" the
        // number starts at 4321 and strtol stops at the next dash.
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "<file>.part-<pid>-<n>-<clock>": the writer's process id first.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // A name without digits parses as 0, and kill() takes 0 and negative numbers as process
        // groups, so these must not reach it.
        if (pid <= 0 || pid == static_cast<long>(::getpid()))
            continue;
        // Signal 0 sends nothing and only tests for the process. Only ESRCH proves it gone: EPERM
        // means it runs under another user, and its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH &&
            ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool AtomicFileWrite::write(const void* data, size_t size) {
    // After one failure later writes are refused, so no bytes land behind a gap and the first
    // cause is the one reported.
    if (fd_ < 0 || writeErrno_ != 0)
        return false;
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            writeErrno_ = errno;
            return false;
        }
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWrite::flush(std::string& error) {
    if (fd_ < 0) {
        // A closed descriptor has two meanings: with a temporary path the bytes are flushed and
        // await the rename; without one nothing was opened, or it was abandoned or already
        // committed.
        if (temporary_.empty()) {
            error = "cannot write " + quoted(file_) + ": no temporary file is open";
            return false;
        }
        return true; // flushed already
    }
    int cause = writeErrno_;
    // The descriptor is closed whatever happened before, and the earliest error wins: write, then
    // fsync, then close.
    if (cause == 0 && ::fsync(fd_) != 0)
        cause = errno;
    if (::close(fd_) != 0 && cause == 0)
        cause = errno;
    fd_ = -1;
    if (cause != 0) {
        error = "cannot write " + quoted(file_) + because(cause);
        abandon();
        return false;
    }
    return true;
}

bool AtomicFileWrite::commit(std::string& error) {
    if (!flush(error))
        return false;
    // The flush must come first: renaming unflushed bytes could leave an incomplete file under the
    // final name after a crash. The temporary sits in the same folder, so the rename stays within
    // one file system.
    if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
        error = "cannot write " + quoted(file_) + because(errno);
        abandon();
        return false;
    }
    committed_ = true;
    temporary_.clear();
    // The new name is in place; flushing the folder makes the rename itself durable.
    std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        warning_ = "the folder " + quoted(folder) + " could not be flushed" + because(errno);
    if (fd >= 0)
        ::close(fd);
    return true;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
    AtomicFileWrite out;
    if (!out.open(file, error))
        return false;
    // The result can be ignored because commit() calls flush(), which reports the kept error and
    // removes the temporary.
    out.write(bytes.data(), bytes.size());
    return out.commit(error);
}

} // namespace engine
