#pragma once
// The command line of the `roomquest` executable, as tables that any module adds to
// from its own .cpp: commands ("check", "run", ...) and their options. The executable's
// main() only calls runCommandLine(); `roomquest --help` is generated from the tables.
//
//   // in some module's .cpp
//   [[maybe_unused]] static const bool added = frontend::registerOption({
//       .name = "--network", .value = "auto|offline|online", .help = "...",
//       .commands = {"run", "play"},
//       .check = [](const std::string& v) { return v == "auto" || ... ? "" : "expected ..."; },
//       .afterLoad = [](frontend::Session& s, const std::string& v) { ... }});

#include "frontend/Session.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
} // namespace engine

namespace frontend {

// A parsed command line.
struct CommandArgs {
    std::string command;
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options; // as given, "--fps" -> "30"
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;

    // The last value given for `name`, or the option's default.
    std::optional<std::string> option(const std::string& name) const;
    bool has(const std::string& name) const;
};

struct CommandEntry {
    std::string name;  // "run"
    std::string usage; // "run PACK [options]"
    std::string help;  // a few lines
    std::function<int(const CommandArgs&)> run;
};

struct OptionEntry {
    std::string name = {};  // "--fps"
    std::string value = {}; // "F" (empty: a flag without value)
    std::string help = {};
    std::vector<std::string> commands = {}; // the commands that take it
    std::string defaultValue = {};          // empty: none
    // Checks a value before anything runs: empty when fine, else what is wrong.
    std::function<std::string(const std::string& value)> check = {};
    // Run by the commands that honour options (run, play) with the given value (or
    // the default, when there is one): before the pack loads, and after it loaded and
    // before the first frame.
    std::function<void(Session&, const std::string& value)> beforeLoad = {};
    std::function<void(Session&, const std::string& value)> afterLoad = {};
    // A one-letter form, "-o" for "--output" (empty: none).
    std::string shortName = {};
};

// What a further look at a pack finds: errors fail `roomquest check`, warnings (what
// loads but is most likely a mistake) are listed apart. Each is placed relative to the
// pack's folder, or at a place that begins with it (a source, see Sources.h).
struct CheckFindings {
    std::vector<LoadError>& errors;
    std::vector<LoadError>& warnings;
    // Texts of lines that a scene's start logs as the consequence of a finding (the
    // path of a dataset that is not there): such lines are left out, the finding says
    // more. Null where nothing is left out.
    std::vector<std::string>* explained = nullptr;
};

// A further look at a pack that `roomquest check` loaded without errors (a printed
// target a camera will hardly find, a reference that only play would follow...).
// `folder` is the pack's folder as given on the command line.
struct PackCheckEntry {
    std::string name;
    // On the world the pack loaded into: its assets are there, no scene is loaded.
    std::function<void(World& world, const std::string& folder, CheckFindings& found)> run = {};
    // On each scene's own world once check started it (awake, enabled, the first
    // frames without input), with what the scene made and what it loaded.
    std::function<void(World& world, const std::string& folder, const std::string& scene,
                       CheckFindings& found)>
        scene = {};
};

// A name registered twice is refused and reported (see claimName in Registry.h).
bool registerCommand(CommandEntry command,
                     std::source_location where = std::source_location::current());
// An option's name may be registered again for other commands.
bool registerOption(OptionEntry option,
                    std::source_location where = std::source_location::current());
bool registerPackCheck(PackCheckEntry check,
                       std::source_location where = std::source_location::current());
const std::vector<PackCheckEntry>& packChecks();
const std::vector<CommandEntry>& commands();
const std::vector<OptionEntry>& options();

// Runs the registered options' hooks for `args.command`.
void applyOptionsBeforeLoad(Session& s);
void applyOptionsAfterLoad(Session& s);

// The whole command line: 0 on success, 1 when the command failed (content errors),
// 2 on a usage error.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runCommandLine(int argc, char** argv);

// `roomquest --help` (all commands) or `roomquest COMMAND --help`.
std::string helpText(const std::string& command = {});

// Value checks for options.
std::string checkNumber(const std::string& v, double min, double max);
std::string checkInteger(const std::string& v, long long min, long long max);

} // namespace frontend
