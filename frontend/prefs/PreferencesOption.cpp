// The --prefs option of the runner and the player: which file holds the preferences.
// A headless run starts from a fresh file by default, so that what a facilitator saved
// on this machine never changes a scripted run; the player uses the user's data folder.

#include "engine/prefs/PreferenceService.h"
#include "frontend/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace frontend {
namespace {

// A fresh file for each run, in a folder of this process's removed when the program
// ends: two runs in one process never share what they saved.
std::filesystem::path freshFile() {
    static std::filesystem::path folder;
    static int runs = 0;
    if (folder.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "roomquest-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            folder = pattern;
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
            });
        } else {
            folder = std::filesystem::temp_directory_path() /
                     ("roomquest-prefs-" + std::to_string(::getpid()));
        }
    }
    return folder / ("preferences-" + std::to_string(++runs) + ".json");
}

[[maybe_unused]] const bool registered = registerOption(
    {.name = "--prefs",
     .value = "FILE",
     .help = "the preference file (saved parameters); \"auto\": a fresh one for run and\ncheck, "
             "the user's data folder for play (" +
             PreferenceService::defaultFile().string() +
             ");\na link is followed to its file, which is replaced with the link kept",
     .commands = {"run", "check", "play"},
     .defaultValue = "auto",
     .check =
         [](const std::string& v) {
             return v.empty() ? std::string("give a file") : std::string();
         },
     .beforeLoad =
         [](Session& s, const std::string& v) {
             auto& service = s.world.system<PreferenceService>();
             if (v != "auto")
                 service.setFile(v);
             else if (s.args && (s.args->command == "run" || s.args->command == "check"))
                 service.setFile(freshFile());
             else
                 service.setFile(PreferenceService::defaultFile());
         }});

} // namespace
} // namespace frontend
