// The `play` command's entry and options, and the checks of its command line that need
// no window.

#include "app/PlayCommand.h"

#include <ostream>
#include <string>

namespace player {
namespace {

// Exactly one pack folder is accepted. A wrong command line returns 2 before runPlayer() is
// reached, so runPlayer() can count on positional[0] being there.
int play(const frontend::CommandArgs& args) {
    if (args.positional.size() != 1) {
        *args.err << "roomquest play: give one pack's folder (roomquest play --help)\n";
        return 2;
    }
    // This rule ties two options together, so it cannot live in the check functions registered
    // below, which each see the value of one option.
    if (args.has("--screenshot") && !args.has("--seconds")) {
        *args.err << "roomquest play: --screenshot needs --seconds S (when to take the picture "
                     "and end)\n";
        return 2;
    }
    return runPlayer(args);
}

// Each item a time in seconds and a file name.
std::string checkShots(const std::string& list) {
    // The first bad item decides the message; an empty string means the whole list is accepted,
    // the same convention as the other check functions.
    for (const ShotItem& item : shotItems(list)) {
        // The item is put together again from its two halves so that the message can quote it.
        const std::string whole = item.file.empty() ? item.at : item.at + "=" + item.file;
        if (item.file.empty())
            return "'" + whole + "' is not T=FILE (a time in seconds, then the picture's file)";
        // The time must lie between 0 and 86400 seconds, which is one day.
        if (std::string why = frontend::checkNumber(item.at, 0, 86400); !why.empty())
            return "'" + whole + "': " + why;
    }
    return {};
}

// The lambda runs while the program's static objects are set up, before main(), so the command and
// its options are registered by the time the command line is read. The bool exists only to give
// that call a place.
[[maybe_unused]] const bool registered = [] {
    using frontend::checkNumber;
    frontend::registerCommand(
        {"play", "play PACK [options]",
         "Opens the pack in a resizable window, portrait like the phone. Fingers on a touch\n"
         "screen and the mouse are the fingers (Ctrl + click holds one more), the keyboard\n"
         "the keys; F1 lists the keys (printed targets, facilitator's shortcuts), F2 types\n"
         "a target's name or its card's label (both in the app's language; keys 1-9 hold\n"
         "the current room's targets), F4 switches the sound off and on, F5 / F6 set its\n"
         "volume.\n"
         "Runs on the real clock with this machine's network and\n"
         "language; with --script, the script's network and language steps set them,\n"
         "and the play ends with status 1 when it logged error lines, as run does.\n"
         "Without a display it ends with status 2 (run it under xvfb-run).",
         play});
    // The value stays text here; the check only accepts or refuses it, with 0.1 and 4 as the
    // limits.
    frontend::registerOption(
        {.name = "--scale",
         .value = "S",
         .help = "the window's size against the phone's screen (0.4)",
         .commands = {"play"},
         .check = [](const std::string& v) { return checkNumber(v, 0.1, 4); }});
    frontend::registerOption(
        {.name = "--screenshot",
         .value = "FILE",
         .help = "with --seconds: saves the window as a PNG picture when the time is up",
         .commands = {"play"},
         .check = [](const std::string& v) {
             return v.empty() ? std::string("give a file") : std::string();
         }});
    frontend::registerOption(
        {.name = "--screenshots",
         .value = "T=FILE,...",
         .help = "saves the window as a PNG picture when the run's clock reaches each time T\n"
                 "(seconds), e.g. 2.5=map.png,6=game.png",
         .commands = {"play"},
         .check = checkShots});
    return true;
}();

} // namespace

// Splits at commas, then each item at its first '='. So "1=a=b.png" gives "1" and "a=b.png", and a
// file name cannot hold a comma. Nothing is checked here; checkShots() does that.
std::vector<ShotItem> shotItems(const std::string& list) {
    std::vector<ShotItem> items;
    size_t from = 0;
    // The <= lets an empty list, or the empty text after a last comma, still give one empty item,
    // which checkShots() then refuses. For "2.5=map.png,6=game.png" (22 characters) from goes 0,
    // 12, 23, and 23 ends the loop.
    while (from <= list.size()) {
        size_t end = list.find(',', from);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(from, end - from);
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            items.push_back({item, {}});
        else
            items.push_back({item.substr(0, eq), item.substr(eq + 1)});
        from = end + 1;
    }
    return items;
}

} // namespace player
