// realpath() for the programs that run under node with the machine's own files
// (NODERAWFS): one call to node's fs.realpathSync.native, the machine's own realpath.
// The C library's realpath inside the program reads every component of the path as a
// link, and under node each of those reads is a JavaScript call that fails with an
// exception for all but links: a pack's load made some 2,000 of them, a good part of a
// play-through's time.

#include <emscripten.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// 0 with the path written to `out`, else which error (see realpath below).
// clang-format off
EM_JS(int, rq_node_realpath, (const char* path, char* out, int size), {
    var p;
    try {
        p = require('fs').realpathSync.native(UTF8ToString(path));
    } catch (e) {
        var codes = ['ENOENT', 'ENOTDIR', 'ELOOP', 'EACCES', 'ENAMETOOLONG'];
        var i = codes.indexOf(e.code);
        return i < 0 ? -6 : -1 - i;
    }
    if (lengthBytesUTF8(p) + 1 > size) return -5;
    stringToUTF8(p, out, size);
    return 0;
});
// clang-format on

extern "C" char* realpath(const char* __restrict filename, char* __restrict resolved) {
    if (!filename) {
        errno = EINVAL;
        return nullptr;
    }
    if (!*filename) {
        errno = ENOENT;
        return nullptr;
    }
    char buffer[PATH_MAX];
    static const int errors[] = {ENOENT, ENOTDIR, ELOOP, EACCES, ENAMETOOLONG, EIO};
    if (int r = rq_node_realpath(filename, buffer, PATH_MAX); r != 0) {
        errno = errors[-1 - r];
        return nullptr;
    }
    if (resolved) {
        std::strcpy(resolved, buffer);
        return resolved;
    }
    char* out = static_cast<char*>(std::malloc(std::strlen(buffer) + 1));
    if (!out) {
        errno = ENOMEM;
        return nullptr;
    }
    std::strcpy(out, buffer);
    return out;
}
