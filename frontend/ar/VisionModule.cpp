// Loading the vision module on first use (the browser build has it linked in).

#include "frontend/ar/VisionModule.h"

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine::ar {

#ifdef __EMSCRIPTEN__

// The linked-in module is the only one there is, so the folder is ignored and no error is set.
const VisionModule* loadVisionModule(const std::filesystem::path&, std::string&) {
    return rq_vision_module();
}

const VisionModule* visionModule(std::string&) {
    return rq_vision_module();
}

std::filesystem::path visionModuleFile(std::string& error) {
    error = "the browser build has no module file";
    return {};
}

#else

namespace {

// The folder libroomquest.so was loaded from: this function is in it.
std::filesystem::path libraryFolder(std::string& error) {
    // dladdr names the library that holds the given address. This function must therefore stay in
    // libroomquest.so; moved to another library, it would give that one's folder.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&libraryFolder), &info) || !info.dli_fname) {
        error = "cannot tell where libroomquest.so is";
        return {};
    }
    std::error_code ec;
    // Resolves links, so the module is sought beside the real library file and not beside a link
    // to it.
    auto file = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) {
        error =
            cat("cannot tell where libroomquest.so is (", info.dli_fname, ": ", ec.message(), ")");
        return {};
    }
    return file.parent_path();
}

} // namespace

std::filesystem::path visionModuleFile(std::string& error) {
    std::string why;
    auto folder = libraryFolder(why);
    if (folder.empty()) {
        error = "vision support not installed: " + why;
        return {};
    }
    // Only the path is built here; whether the file exists shows when it is opened.
    return folder / kVisionModuleFile;
}

const VisionModule* loadVisionModule(const std::filesystem::path& folder, std::string& error) {
    const std::string path = (folder / kVisionModuleFile).string();
    // RTLD_NOW makes an unresolved symbol fail here, with a reason, and not in the middle of a
    // later call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = cat("vision support not installed: ", why ? why : path);
        return nullptr;
    }
    auto entry = reinterpret_cast<decltype(&rq_vision_module)>(dlsym(handle, "rq_vision_module"));
    const VisionModule* module = entry ? entry() : nullptr;
    if (!module) {
        error = cat("vision support not installed: ", path,
                    " is not the vision module (it lacks rq_vision_module)");
        dlclose(handle);
        return nullptr;
    }
    // The version is read before any function in the table is called, since another version may
    // lay the rest out differently. The message is built before dlclose, which may unmap the
    // table.
    if (module->interface != kVisionInterface) {
        error = cat("vision support not installed: ", path, " is of another version (",
                    module->interface, ", this program needs ", kVisionInterface, ")");
        dlclose(handle);
        return nullptr;
    }
    // Kept loaded for the rest of the run: its sources and pictures live until the end.
    return module;
}

const VisionModule* visionModule(std::string& error) {
    struct Loaded {
        const VisionModule* module = nullptr;
        std::string error;
    };
    // Runs once, even with several threads calling. A failure is kept as well: later calls get the
    // same reason and do not try again.
    static const Loaded loaded = [] {
        Loaded l;
        auto file = visionModuleFile(l.error);
        if (!file.empty())
            l.module = loadVisionModule(file.parent_path(), l.error);
        return l;
    }();
    if (!loaded.module)
        error = loaded.error;
    return loaded.module;
}

#endif

} // namespace engine::ar
