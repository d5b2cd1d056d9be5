// `roomquest play` in the roomquest program: it hands the command line to the
// roomquest-player program beside it, which links the window libraries.

#include "app/PlayCommand.h"
#include "frontend/CommandLine.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace player {

// Rebuilds the command line as words and replaces this process with the player, so on success
// nothing after execv() runs and the player's exit status becomes the status of the command.
int runPlayer(const frontend::CommandArgs& args) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link to the running program cannot be read, the player is looked for in the current
    // directory.
    const std::filesystem::path program =
        (ec ? std::filesystem::path(".") : self.parent_path()) / "roomquest-player";
    std::vector<std::string> words = {program.string(), args.command};
    for (auto& p : args.positional)
        words.push_back(p);
    // An option declared with a value placeholder is passed as one word, such as --scale=0.4; one
    // without is passed as its bare name.
    for (auto& [name, value] : args.options) {
        bool takesValue = false;
        for (auto& o : frontend::options())
            if (o.name == name)
                takesValue = !o.value.empty();
        words.push_back(takesValue ? name + "=" + value : name);
    }
    // These pointers lead into the strings of words, so words must not change from here on.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    // execv() finds the end of the list by this null.
    argv.push_back(nullptr);
    // Text still in the stream buffers would be lost when the process image is replaced.
    std::cout.flush();
    std::cerr.flush();
    execv(program.c_str(), argv.data());
    *args.err << "roomquest play: cannot start the desktop player " << program.string() << ": "
              << std::strerror(errno)
              << " (it is built with the rest when ROOMQUEST_PLAYER is on)\n";
    return 1;
}

} // namespace player
