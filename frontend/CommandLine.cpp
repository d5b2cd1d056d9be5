/*
 * Turns the program's arguments into a checked command call, and builds the help from the same
 * tables. Commands and options have to be registered before runCommandLine looks them up. It finds
 * the command, tests each option against its entry, collects the results in a CommandArgs and
 * calls the command's run; a usage error returns 2 before that call. The hooks of the options are
 * run separately, through the two applyOptions functions, which read the CommandArgs held by the
 * session.
 */
#include "frontend/CommandLine.h"
#include "engine/content/Registry.h"

#include "engine/content/Pack.h"
#include "frontend/Script.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace frontend {

namespace {

// Built on the first call, so a registration that runs during static initialisation finds a ready
// table whatever the order of the source files.
std::vector<CommandEntry>& commandTable() {
    static std::vector<CommandEntry> table;
    return table;
}
std::vector<OptionEntry>& optionTable() {
    static std::vector<OptionEntry> table;
    return table;
}

// The pointer leads into the table's vector, so a later registration can invalidate it.
const CommandEntry* findCommand(const std::string& name) {
    for (auto& c : commandTable())
        if (c.name == name)
            return &c;
    return nullptr;
}

// Several entries may share a name for different commands, so both the name and the command must
// match.
const OptionEntry* findOption(const std::string& command, const std::string& name) {
    for (auto& o : optionTable())
        if (o.name == name &&
            std::find(o.commands.begin(), o.commands.end(), command) != o.commands.end())
            return &o;
    return nullptr;
}

// registerOption claims only the long name; if two options of a command share a short name, the
// one registered first is found.
const OptionEntry* findShortOption(const std::string& command, const std::string& shortName) {
    for (auto& o : optionTable())
        if (!o.shortName.empty() && o.shortName == shortName &&
            std::find(o.commands.begin(), o.commands.end(), command) != o.commands.end())
            return &o;
    return nullptr;
}

bool takes(const OptionEntry& o, const std::string& command) {
    return std::find(o.commands.begin(), o.commands.end(), command) != o.commands.end();
}

void indent(std::ostringstream& s, const std::string& text, const char* prefix) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        s << prefix << line << '\n';
}

void describeCommand(std::ostringstream& s, const CommandEntry& c) {
    s << "  roomquest " << c.usage << '\n';
    indent(s, c.help, "      ");
    for (auto& o : optionTable()) {
        if (!takes(o, c.name))
            continue;
        static const std::string column(29, ' ');
        // The description starts at column 29. For "-o, --out FILE" the head is 6 + 14 = 20
        // characters and gets 9 spaces; a head of 29 or more ends its line instead.
        std::string head = "      " + (o.shortName.empty() ? "" : o.shortName + ", ") + o.name +
                           (o.value.empty() ? "" : " " + o.value);
        // A head too wide for its column puts the description under it.
        bool beside = head.size() < column.size();
        s << head << (beside ? std::string(column.size() - head.size(), ' ') : "\n");
        std::istringstream lines(
            o.help + (o.defaultValue.empty() ? "" : " (default " + o.defaultValue + ")"));
        std::string line;
        // Beside the head, the first line is already in place and only the following ones need the
        // indent; under it, the first needs it too.
        bool first = beside;
        while (std::getline(lines, line)) {
            if (!first)
                s << column;
            s << line << '\n';
            first = false;
        }
    }
    s << '\n';
}

} // namespace

// Searches from the back, so the last of repeated options wins: "--x 1 --x 2" reads 2. The
// registered default comes next, and nullopt means neither exists.
std::optional<std::string> CommandArgs::option(const std::string& name) const {
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->first == name)
            return it->second;
    if (const OptionEntry* o = findOption(command, name); o && !o->defaultValue.empty())
        return o->defaultValue;
    return std::nullopt;
}

// True only for an option actually given; unlike option(), it ignores defaults.
bool CommandArgs::has(const std::string& name) const {
    return std::any_of(options.begin(), options.end(), [&](auto& p) { return p.first == name; });
}

bool registerCommand(CommandEntry command, std::source_location where) {
    if (!claimName("command", command.name, where))
        return false;
    commandTable().push_back(std::move(command));
    return true;
}

bool registerOption(OptionEntry option, std::source_location where) {
    // The same name for other commands is another entry; a command keeps its first.
    std::vector<std::string> free;
    // Names are claimed per command, so an option for two commands, one of which already has that
    // name, is still registered for the other.
    for (auto& c : option.commands)
        if (claimName("option of " + c, option.name, where))
            free.push_back(c);
    if (free.empty())
        return false;
    option.commands = std::move(free);
    optionTable().push_back(std::move(option));
    return true;
}

const std::vector<CommandEntry>& commands() {
    return commandTable();
}
const std::vector<OptionEntry>& options() {
    return optionTable();
}

// Hooks run in registration order, not in the order typed, and once per option however often it
// was given.
static void applyOptions(Session& s, bool before) {
    if (!s.args)
        return;
    for (auto& o : optionTable()) {
        if (!takes(o, s.args->command))
            continue;
        auto& hook = before ? o.beforeLoad : o.afterLoad;
        if (!hook)
            continue;
        // option() also supplies defaults, so the hook of an option with a default runs even when
        // the user did not give it.
        if (auto v = s.args->option(o.name))
            hook(s, *v);
        else if (o.value.empty() && s.args->has(o.name))
            hook(s, "");
    }
}

void applyOptionsBeforeLoad(Session& s) {
    applyOptions(s, true);
}
void applyOptionsAfterLoad(Session& s) {
    applyOptions(s, false);
}

// Returns an empty text when the value is acceptable, otherwise the message to show.
std::string checkNumber(const std::string& v, double min, double max) {
    try {
        size_t used = 0;
        double d = std::stod(v, &used);
        // stod stops at the first character it cannot use, so "12abc" is caught by the length. It
        // also accepts "inf" and "nan", and a NaN would pass the range test below, since both
        // comparisons are false.
        if (used != v.size() || !std::isfinite(d))
            return "expected a number, found '" + v + "'";
        if (d < min || d > max) {
            std::ostringstream s;
            s << "expected a number from " << min << " to " << max << ", found " << v;
            return s.str();
        }
        return {};
    } catch (...) {
        return "expected a number, found '" + v + "'";
    }
}

// Same contract as checkNumber. "2.5" is refused because stoll uses only the "2"; a number too
// large for long long throws and gets the message of the catch block.
std::string checkInteger(const std::string& v, long long min, long long max) {
    try {
        size_t used = 0;
        long long n = std::stoll(v, &used);
        if (used != v.size())
            return "expected a whole number, found '" + v + "'";
        if (n < min || n > max)
            return "expected a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max) + ", found " + v;
        return {};
    } catch (...) {
        return "expected a whole number, found '" + v + "'";
    }
}

// A name that is empty or unknown gives the general help, so callers that want an error check the
// name first.
std::string helpText(const std::string& command) {
    std::ostringstream s;
    if (const CommandEntry* c = command.empty() ? nullptr : findCommand(command)) {
        s << "Usage:\n";
        describeCommand(s, *c);
        if (findOption(c->name, "--script"))
            s << scriptHelp();
        return s.str();
    }
    s << "Roomquest: the runtime of an offline augmented-reality mission game.\n\n"
         "Usage: roomquest COMMAND PACK [options]     (roomquest help COMMAND, or roomquest "
         "COMMAND --help, for one command; roomquest --version)\n\n"
         "Commands:\n";
    for (auto& c : commandTable())
        describeCommand(s, c);
    s << "A PACK is a content folder with a project.json (see docs/content.md). Its files:\n";
    s << "  scenes               fragment files of each scene: {\"objects\": [...]}\n";
    // Keys are padded to 21 characters, so one of 6 letters gets 15 spaces; a key of 21 or more
    // still gets one.
    for (auto& k : fileKinds())
        s << "  " << k.key << std::string(k.key.size() < 21 ? 21 - k.key.size() : 1, ' ') << k.help
          << '\n';
    s << '\n' << scriptHelp();
    s << "\nExit status: 0 on success, 1 when the pack or script has errors, 2 on a usage error.\n";
    return s.str();
}

int runCommandLine(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    CommandArgs args;
    args.out = &out;
    args.err = &err;
    bool help = false;
    std::vector<std::string> raw;
    // Help flags are taken out wherever they stand, even after an option that expects a value, so
    // the parsing below never sees them.
    for (auto& a : argv) {
        if (a == "--help" || a == "-h")
            help = true;
        else
            raw.push_back(a);
    }
    // Has to precede the next test, which refuses a first word starting with "--".
    if (!raw.empty() && raw.front() == "--version") {
        out << "roomquest " << ROOMQUEST_VERSION << '\n';
        return 0;
    }
    if (raw.empty() || raw.front().rfind("--", 0) == 0) {
        if (help) {
            out << helpText();
            return 0;
        }
        err << (raw.empty() ? "roomquest: no command given" : "roomquest: the command comes first")
            << " (roomquest --help lists them)\n";
        return 2;
    }
    args.command = raw.front();
    // Answered before the table lookup, so "help" needs no registered command.
    if (args.command == "help") { // roomquest help [COMMAND]
        if (raw.size() > 2 || (raw.size() == 2 && !findCommand(raw[1]))) {
            err << "roomquest help: give one command's name (roomquest help lists them)\n";
            return 2;
        }
        out << helpText(raw.size() == 2 ? raw[1] : std::string());
        return 0;
    }
    const CommandEntry* command = findCommand(args.command);
    if (!command) {
        err << "roomquest: unknown command '" << args.command
            << "' (roomquest --help lists them)\n";
        return 2;
    }
    // Comes before the options are parsed, so help is shown even when other options are wrong.
    if (help) {
        out << helpText(args.command);
        return 0;
    }
    for (size_t i = 1; i < raw.size(); ++i) {
        std::string a = raw[i];
        // Only a two-character word can be a short option. Others without "--", and unknown ones
        // such as "-5", become positional.
        if (a.rfind("--", 0) != 0) {
            // "-o FILE" for an option that has a short name.
            const OptionEntry* o =
                a.size() == 2 && a[0] == '-' ? findShortOption(args.command, a) : nullptr;
            if (!o) {
                args.positional.push_back(a);
                continue;
            }
            a = o->name;
        }
        std::string name = a, value;
        bool inlineValue = false;
        // Splits at the first "=", so "--name=a=b" gives the value "a=b".
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        const OptionEntry* o = findOption(args.command, name);
        if (!o) {
            err << "roomquest " << args.command << ": unknown option " << name << " (roomquest "
                << args.command << " --help lists its options)\n";
            return 2;
        }
        // An entry with an empty value text is a flag.
        if (o->value.empty()) {
            if (inlineValue) {
                err << "roomquest " << args.command << ": " << name << " takes no value\n";
                return 2;
            }
        } else if (!inlineValue) {
            if (i + 1 >= raw.size()) {
                err << "roomquest " << args.command << ": " << name << " needs a value " << o->value
                    << '\n';
                return 2;
            }
            // Takes the next word whatever it looks like, even one starting with "--", and moves
            // past it.
            value = raw[++i];
        }
        if (o->check) {
            if (std::string problem = o->check(value); !problem.empty()) {
                err << "roomquest " << args.command << ": " << name << ": " << problem << '\n';
                return 2;
            }
        }
        // Stored under the long name, also when typed short, and in the order given, which
        // option() relies on.
        args.options.emplace_back(name, value);
    }
    // The command's result becomes the exit status.
    return command->run(args);
}

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return runCommandLine(args, std::cout, std::cerr);
}

} // namespace frontend
