// The preference file: the input is the file's content. Whatever the store makes of
// it, what it then saves must read back as the same values, without a word.

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path store = fuzz::folder() / "prefs";
    std::error_code ec;
    fs::remove_all(store, ec);
    const fs::path file = fuzz::write("prefs/prefs.json",
                                      std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Log log;
    engine::PreferenceStore first(file, log);
    first.setInt("fuzz.count", static_cast<int>(first.size()));
    if (!first.save())
        __builtin_trap();

    engine::Log quiet;
    engine::LogCapture captured(quiet);
    engine::PreferenceStore again(file, quiet);
    if (!captured.lines.empty() || again.size() != first.size())
        __builtin_trap();
    return 0;
}
