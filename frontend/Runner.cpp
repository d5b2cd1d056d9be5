// The `check` and `run` commands of the roomquest executable.

#include "engine/content/Pack.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "frontend/CommandLine.h"
#include "frontend/Report.h"
#include "frontend/Script.h"
#include "frontend/Session.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <regex>

namespace frontend {

namespace {

// Drops trailing slashes so that a "/" can be appended: "packs/demo//" becomes "packs/demo". The
// size test keeps a lone "/" and also stops back() from being called on an empty string.
std::string packPrefix(const std::string& pack) {
    std::string prefix = pack;
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    return prefix;
}

// On false the message is already printed, and the caller returns 2, the exit code for usage
// errors.
bool onePack(const CommandArgs& args) {
    if (args.positional.size() == 1)
        return true;
    *args.err << "roomquest " << args.command << ": "
              << (args.positional.empty() ? "give the pack's folder" : "give one pack's folder")
              << " (roomquest " << args.command << " --help)\n";
    return false;
}

// Collects the error and warning lines of a world.
struct LineCollector : LogSink {
    // Registers itself by address for as long as it lives, so it must be destroyed before the log
    // it refers to. In checkStartUp it is declared after the session that owns the world, and so
    // goes first.
    explicit LineCollector(Log& l) : log(l) { log.addSink(this); }
    ~LineCollector() override { log.removeSink(this); }
    void write(const LogLine& line) override {
        if (line.level == LogLevel::Error)
            errors.push_back(line.text);
        else if (line.level == LogLevel::Warning)
            warnings.push_back(line.text);
    }
    Log& log;
    std::vector<std::string> errors, warnings;
};

// How long check lets each scene start: awake, enable and the first frames.
constexpr int kStartUpFrames = 30;

// A logged line without the rich-text tags the screen would draw ("<color=yellow>").
std::string plainText(const std::string& line) {
    // Static, so the expression is compiled once. "<color=yellow>Low</color>" becomes "Low", while
    // "<br>" stays because the tag name must be followed by "=" or ">".
    static const std::regex tag("</?(color|b|i|size)(=[^>]*)?>");
    return std::regex_replace(line, tag, "");
}

// The lines logged as the scenes start, each once. A scene's start may open the next
// one (the notice scene opens the experience), whose lines then show twice: each is
// given to the last scene that logged it, the one that started alone.
struct StartUpLines {
    std::vector<std::pair<std::string, std::string>> lines; // line, scene

    // With scenes started in the order notice, main, a line logged in both runs is first stored
    // for notice and then moved to main. It keeps its position in the list. A linear search is
    // used so that the order of first appearance is kept.
    void add(const std::string& line, const std::string& scene) {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const auto& l) { return l.first == line; });
        if (it == lines.end())
            lines.emplace_back(line, scene);
        else
            it->second = scene;
    }
    void report(std::vector<LoadError>& list) const {
        for (auto& [line, scene] : lines)
            list.push_back({"", "at the start of scene '" + scene + "': " + line});
    }
};

// Place and message together identify a finding. Assets are looked at again in each scene's world,
// so the same unset field would otherwise be listed once per scene.
void addOnce(std::vector<LoadError>& list, LoadError e) {
    if (std::none_of(list.begin(), list.end(), [&](const LoadError& o) {
            return o.where == e.where && o.message == e.message;
        }))
        list.push_back(std::move(e));
}

// Starts each scene of the pack in a world of its own, as a run would load it, without
// input, and keeps what it logs: a wiring error shows at start-up, not at load.
void checkStartUp(const CommandArgs& args, const Pack& pack, std::vector<LoadError>& errors,
                  std::vector<LoadError>& warnings) {
    // These two outlive the loop because a later scene may take over a line of an earlier one.
    // They are turned into list entries after the last scene has run.
    StartUpLines startUpErrors, startUpWarnings;
    for (const std::string& scene : pack.sceneNames()) {
        // A new session for each scene keeps the objects and log lines of one start out of the
        // next.
        Session run(args);
        std::vector<LoadError> loadErrors, loadWarnings; // reported by the check's own load
        PackOptions options;
        // The check command's own load has already built the scenes once, and the scene wanted
        // here is loaded by name below.
        options.buildScenes = false;
        options.warnings = &loadWarnings;
        auto again = Pack::load(run.world, args.positional.front(), loadErrors, options);
        if (!again)
            return;
        applyOptionsAfterLoad(run);
        // Attached after the pack is loaded and before the scene is, so lines from the load are
        // not taken for start-up lines. It stays attached through shutdown() below, so lines
        // logged there are collected as well.
        LineCollector lines(run.world.log());
        run.world.scenes().loadScene(scene);
        // 30 frames at the default 60 per second are half a second of the virtual clock. The loop
        // ends early when the content asks to quit.
        for (int i = 0; i < kStartUpFrames && !run.world.device().quitRequested(); ++i)
            run.frame();
        // Widgets get no pointer without an event system: they would do nothing. Only
        // this scene's are counted (its start may open another scene).
        auto widgets = run.world.findObjectsOfType<Selectable>(true);
        // The null test comes first because an object may have no scene, and such a widget is
        // dropped from the count too.
        std::erase_if(widgets, [&](Selectable* w) {
            return !w->object().scene() || w->object().scene()->name != scene;
        });
        // The event system is looked for in the whole world, not just in this scene, so one that
        // belongs to another loaded scene is enough to suppress the warning.
        if (!run.world.findObjectOfType<EventSystem>(true))
            if (!widgets.empty())
                addOnce(warnings, {"", "scene '" + scene + "' has " +
                                           counted(widgets.size(), "button or other widget",
                                                   "buttons or other widgets") +
                                           " (the first: '" + widgets.front()->object().name() +
                                           "') but no EventSystem: they get no click or touch"});
        // The hooks append straight to the lists they are given. Separate lists per scene let
        // addOnce drop repeats before anything reaches the caller's lists.
        std::vector<LoadError> sceneErrors, sceneWarnings;
        std::vector<std::string> explained;
        CheckFindings found{sceneErrors, sceneWarnings, &explained};
        // The hooks need the started scene's objects, so they run before the world is shut down.
        for (auto& c : packChecks())
            if (c.scene)
                c.scene(run.world, args.positional.front(), scene, found);
        run.world.shutdown();
        // Matches by substring: a finding that noted "Door 'exit': target is " removes each
        // collected line containing that text, whatever precedes or follows it.
        auto isExplained = [&](const std::string& line) {
            return std::any_of(explained.begin(), explained.end(), [&](const std::string& x) {
                return line.find(x) != std::string::npos;
            });
        };
        // Filtered before plainText is applied, so the noted texts are compared with the lines as
        // they were logged, tags included.
        std::erase_if(lines.errors, isExplained);
        std::erase_if(lines.warnings, isExplained);
        for (auto& e : lines.errors)
            startUpErrors.add(plainText(e), scene);
        for (auto& w : lines.warnings)
            startUpWarnings.add(plainText(w), scene);
        for (auto& e : sceneErrors)
            addOnce(errors, std::move(e));
        for (auto& w : sceneWarnings)
            addOnce(warnings, std::move(w));
    }
    startUpErrors.report(errors);
    startUpWarnings.report(warnings);
}

// Works in stages: the script given by option, the pack, the scripts against the loaded pack, then
// scene starts and pack checks. Problems gather in the lists and are printed together at the end,
// so one run shows as many as possible. Returns 2 for a usage error, 1 for any error and 0 when
// there are at most warnings.
int check(const CommandArgs& args) {
    if (!onePack(args))
        return 2;
    const std::string& folder = args.positional.front();
    std::vector<LoadError> scriptErrors, packErrors, warnings;
    bool scriptFailed = false;
    std::optional<Script> script;
    if (auto path = args.option("--script")) {
        script = Script::load(*path, scriptErrors);
        // A script that does not load does not stop the command: the pack is still loaded and its
        // problems are reported too.
        scriptFailed = !script;
    }
    World world;
    PackOptions options;
    options.warnings = &warnings;
    options.verifyFiles = true;
    auto pack = Pack::load(world, folder, packErrors, options);
    // Built on the world that was just loaded, because checkAfterLoad reads a script against a
    // session.
    Session session(world, nullptr, folder, &args);
    if (pack && script)
        scriptFailed = !script->checkAfterLoad(session, scriptErrors);
    // The pack's own scripts are checked too.
    size_t scripts = 0;
    if (pack) {
        for (auto& rel : pack->scripts()) {
            auto own = Script::load(packPrefix(folder) + "/" + rel, scriptErrors);
            // The old value of scriptFailed stands last on purpose. Put first, it would
            // short-circuit after one failure and the remaining scripts would never be checked
            // against the pack.
            scriptFailed = !own || !own->checkAfterLoad(session, scriptErrors) || scriptFailed;
            ++scripts;
        }
    }
    // Scenes are started only from a pack that loaded without errors. The condition is tested
    // once, so errors added by checkStartUp do not keep the pack checks below from running.
    if (pack && packErrors.empty()) {
        checkStartUp(args, *pack, packErrors, warnings);
        // The third member stays null: no log lines are collected for this world, so there is
        // nothing for a finding to replace.
        CheckFindings found{packErrors, warnings};
        for (auto& c : packChecks())
            if (c.run)
                c.run(world, folder, found);
    }
    // A name that two modules of this build registered: content may get either's meaning.
    for (auto& clash : registrationClashes())
        packErrors.push_back({"", "this build: " + clash});
    // Each of the three conditions can fail the check alone. Clashes were added to packErrors just
    // above, so they fail it even for a faultless pack. Warnings are printed but do not count
    // here.
    if (!pack || scriptFailed || !packErrors.empty()) {
        printErrors(*args.err, folder, packErrors, scriptErrors, warnings);
        return 1;
    }
    printWarnings(*args.err, folder, warnings);
    const PackSummary& s = pack->summary();
    std::string scenes;
    for (auto& n : s.scenes)
        scenes += (scenes.empty() ? "" : ", ") + n;
    *args.out << folder << ": " << s.files << " files, " << s.assets << " assets, " << s.templates
              << " templates, " << s.scenes.size() << " scenes (" << scenes << ")"
              << (scripts ? ", " + std::to_string(scripts) + (scripts == 1 ? " script" : " scripts")
                          : "")
              << ": no errors"
              << (warnings.empty() ? "" : ", " + counted(warnings.size(), "warning", "warnings"))
              << "\n";
    world.shutdown();
    return 0;
}

// The table is a local static because modules register from initializers in their own .cpp files,
// whose order across files is not fixed. It is constructed on first use, whichever module comes
// first.
std::vector<PackCheckEntry>& packCheckTable() {
    static std::vector<PackCheckEntry> table;
    return table;
}

// When start() returns false no frame is run and the session's status becomes the exit code.
// Otherwise frames run until the session has ended, and finish() gives the exit code.
int run(const CommandArgs& args) {
    if (!onePack(args))
        return 2;
    Session session(args);
    if (!session.start())
        return session.status();
    while (!session.ended())
        session.frame();
    return session.finish();
}

} // namespace

// The name is claimed before the entry is stored, so a refused duplicate leaves the table
// unchanged and the first registration stays in force.
bool registerPackCheck(PackCheckEntry check, std::source_location where) {
    if (!claimName("pack check", check.name, where))
        return false;
    packCheckTable().push_back(std::move(check));
    return true;
}

const std::vector<PackCheckEntry>& packChecks() {
    return packCheckTable();
}

namespace {

// `roomquest types [NAME]`: the type reference, whole or for one name.
int types(const CommandArgs& args) {
    if (args.positional.size() > 1) {
        *args.err << "roomquest types: give one type's name, or none for all\n";
        return 2;
    }
    if (args.positional.empty()) {
        *args.out << typeReference();
        return 0;
    }
    // An empty section means the name is unknown. That returns 1, unlike the 2 for too many names,
    // since the command line itself was well formed.
    std::string section = typeReference(args.positional.front());
    if (section.empty()) {
        *args.err << "roomquest types: no type or enumeration named '" << args.positional.front()
                  << "' (roomquest types lists them all)\n";
        return 1;
    }
    *args.out << section;
    return 0;
}

// The initializer runs during static initialization, which fills the tables before main() reads
// them. The constant exists only to trigger it and its value is not used, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    registerCommand({"types", "types [NAME]",
                     "Prints every type a pack can name (assets, components, parts, records) with\n"
                     "its fields (what each takes, its default) and operations, and every\n"
                     "enumeration; with NAME, that one only. docs/types.md is this text.",
                     types});
    registerCommand(
        {"check", "check PACK [--script FILE]",
         "Loads the pack: every asset, scene and template is built once, and the scripts\n"
         "its project file lists are read against it. Then each scene starts as a run\n"
         "would start it (half a second, no input) and what it logs is reported, and the\n"
         "modules look further (dataset and target names, saved rooms, boards...).\n"
         "Reports every error (file, JSON pointer, problem) and exits with 1 when there\n"
         "is one. Warnings (what loads but is most likely a mistake, a printed target a\n"
         "camera will hardly find) are listed apart and do not fail the check.",
         check});
    registerCommand({"run", "run PACK [--script FILE] [--seconds S] [--seed N] [--fps F]",
                     "Plays the pack headlessly from its start scene: a virtual clock at a fixed\n"
                     "frame rate, scripted input, the log on stdout with each line's frame time.\n"
                     "A bad pack or script is reported before anything runs.",
                     run});
    // Has no load hooks: check reads the value itself through args.option("--script").
    registerOption({.name = "--script",
                    .value = "FILE",
                    .help = "the timed input steps to play (a JSON list, see below)",
                    .commands = {"run", "check", "play"},
                    .check = [](const std::string& v) {
                        // Tests only that a name was given. Whether the file exists and parses
                        // shows when Script::load reads it.
                        return v.empty() ? std::string("give a file") : std::string();
                    }});
    registerOption({.name = "--seconds",
                    .value = "S",
                    .help = "how long to run, in seconds of the virtual clock\n(default: the "
                            "script's last step + 1, "
                            "or 10 without a script);\nin play, of the real clock "
                            "(default: until the window closes)",
                    .commands = {"run", "play"},
                    .check = [](const std::string& v) { return checkNumber(v, 0, 1e7); }});
    // Offered for run alone, so unlike --seconds and --fps it is not registered for play.
    registerOption({.name = "--seed",
                    .value = "N",
                    .help = "seeds the random source (default 5489)",
                    .commands = {"run"},
                    .check = [](const std::string& v) {
                        // Zero is the lower bound, and the upper bound is the largest long long,
                        // 9223372036854775807 where that type has 64 bits.
                        return checkInteger(v, 0, std::numeric_limits<long long>::max());
                    }});
    registerOption({.name = "--fps",
                    .value = "F",
                    .help = "frames per second of the virtual clock, 60 unless given (play: a\n"
                            "virtual clock instead of the real one, each frame 1/F s however long\n"
                            "it takes)",
                    .commands = {"run", "play"},
                    .check = [](const std::string& v) { return checkNumber(v, 1, 1000); }});
    // Leaving .value empty makes this a flag that takes no value, so there is no check to register
    // either. The same holds for --fail-on-error below.
    registerOption({.name = "--keep-going",
                    .help = "exit with 0 even when the run logged error lines (by default a run\n"
                            "that logged one exits with 1)",
                    .commands = {"run"}});
    registerOption({.name = "--fail-on-error",
                    .help = "exit with 1 when the run logged an error line (the default; kept\n"
                            "for older scripts)",
                    .commands = {"run"}});
    return true;
}();

} // namespace

} // namespace frontend
