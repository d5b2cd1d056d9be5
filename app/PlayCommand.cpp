// The `play` command's entry and options, and the checks of its command line that need
// no window.

#include "app/PlayCommand.h"

#include <ostream>

namespace player {
namespace {

int play(const engine::content::CommandArgs& args) {
    if (args.positional.size() != 1) {
        *args.err << "roomquest play: give one pack's folder (roomquest play --help)\n";
        return 2;
    }
    if (args.has("--screenshot") && !args.has("--seconds")) {
        *args.err << "roomquest play: --screenshot needs --seconds S (when to take the picture "
                     "and end)\n";
        return 2;
    }
    return runPlayer(args);
}

[[maybe_unused]] const bool registered = [] {
    using engine::content::checkNumber;
    engine::content::registerCommand(
        {"play", "play PACK [options]",
         "Opens the pack in a resizable window, portrait like the phone. Fingers on a touch\n"
         "screen and the mouse are the fingers (Ctrl + click holds one more), the keyboard\n"
         "the keys; F1 lists the keys (printed targets, facilitator's shortcuts), F2 types\n"
         "a target's name. Runs on the real clock with this machine's network and\n"
         "language; with --script, the script's network and language steps set them.\n"
         "Without a display it ends with status 2 (run it under xvfb-run).",
         play});
    engine::content::registerOption(
        {.name = "--scale",
         .value = "S",
         .help = "the window's size against the phone's screen (0.4)",
         .commands = {"play"},
         .check = [](const std::string& v) { return checkNumber(v, 0.1, 4); }});
    engine::content::registerOption(
        {.name = "--screenshot",
         .value = "FILE",
         .help = "with --seconds: saves the window as a PNG picture when the time is up",
         .commands = {"play"},
         .check = [](const std::string& v) {
             return v.empty() ? std::string("give a file") : std::string();
         }});
    return true;
}();

} // namespace
} // namespace player
