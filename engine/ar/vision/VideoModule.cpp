/*
 * Finds the camera library beside the running executable, opens it and fills a table of function
 * pointers from it. The first call to videoModule() does this work, and its outcome, table or
 * error text, is kept for the rest of the run. The table is handed out only after every function
 * was found and the interface number matched.
 */
#include "engine/ar/vision/VideoModule.h"

#include "engine/core/Log.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace engine::ar::vision {

namespace {

constexpr const char* kModuleFile = "libroomquest_video.so";

struct Loaded {
    VideoModule functions{};
    bool ok = false;
    std::string error;
};

// A null result leaves the missing name in `error`; since load() chains these calls with ||, the
// search stops there and the message names the first gap.
template <class F> bool find(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out)
        error = cat("it lacks ", name);
    return out != nullptr;
}

Loaded load() {
    Loaded l;
    // The module is installed beside the executable; the current folder and the
    // environment play no part in where it is looked for.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        l.error = cat("camera support not installed: cannot tell where this program is (",
                      ec.message(), ")");
        return l;
    }
    std::string path = (exe.parent_path() / kModuleFile).string();
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load instead
    // of a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = cat("camera support not installed: ", why ? why : path);
        return l;
    }
    std::string why;
    decltype(&rq_video_interface) version = nullptr;
    VideoModule& f = l.functions;
    if (!find(handle, "rq_video_interface", version, why) ||
        !find(handle, "rq_video_open_device", f.openDevice, why) ||
        !find(handle, "rq_video_open_file", f.openFile, why) ||
        !find(handle, "rq_video_rate", f.rate, why) ||
        !find(handle, "rq_video_skip", f.skip, why) ||
        !find(handle, "rq_video_read", f.read, why) ||
        !find(handle, "rq_video_close", f.close, why)) {
        l.error =
            cat("camera support not installed: ", path, " is not the camera module (", why, ")");
        dlclose(handle);
        return l;
    }
    if (int v = version(); v != kVideoInterface) {
        l.error = cat("camera support not installed: ", path, " is of another version (", v,
                      ", this program needs ", kVideoInterface, ")");
        // The pointers already stored in `l.functions` dangle after this, which is why `ok` must
        // still be false here.
        dlclose(handle);
        return l;
    }
    // Kept loaded for the rest of the run: open captures may use it until the end.
    l.ok = true;
    return l;
}

} // namespace

const VideoModule* videoModule(std::string& error) {
    // A failure is kept too: installing the library while the program runs changes nothing until a
    // restart.
    static const Loaded loaded = load();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace engine::ar::vision
