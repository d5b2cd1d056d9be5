// The author's trace (`run --trace`, `--trace-file`): a short play of each game of the
// demo traces its moves in the game's own terms, the mission steps and the wiring
// (events and by what, variables, states); the file holds the same lines as JSON Lines;
// a run without the option logs no trace line.

#include "frontend/CommandLine.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one command-line run leaves behind. The two streams are kept apart because the tests search
// `out` for trace lines and mostly print `err` when the exit code is wrong.
struct Outcome {
    int code;
    std::string out, err;
};

// Runs the command line inside the test process with string streams in place of the console.
// `args` starts with the command word, such as "run", with no program name before it.
Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = engine::content::runCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

std::string demo() {
    return test::sourceDir() + "/content/demo";
}

struct GameCase {
    const char* script;
    // Each entry is matched as a substring of the output, so a fragment such as "lives left: won"
    // is enough where the numbers before it don't matter.
    std::vector<const char*> lines; // in this order among the trace lines
};

TEST(Trace, eachGameTracesItsMovesAndTheMissionSteps) {
    // The reversi counts can be checked by hand: from two pawns each, a move that places one and
    // turns one gives the player 2 + 1 + 1 = 4 and leaves the computer 2 - 1 = 1.
    const std::vector<GameCase> cases = {
        {"reversi_play.json",
         {"TRACE mission started mission 3 of 3 'missions/data/Mission_Reversi' in room",
          "TRACE mission 'missions/data/Mission_Reversi': game started",
          "TRACE reversi player plays cell [4, 6]: 1 pawns turned (player 4, computer 1)",
          "TRACE reversi computer plays cell [5, 6]", "TRACE reversi result: player"}},
        {"colour_code_win.json",
         {"TRACE colour-code row 1: pawns RED RED RED RED, marks 2 1 2 1",
          "TRACE colour-code the next row opens in 1 s", "TRACE colour-code row 2 opens",
          "marks 2 2 2 2: solved", "TRACE mission 'missions/data/Mission_ColourCode': game won"}},
        {"laser_mirror_solve.json",
         {"TRACE laser piece 'Bloc' cell [2, 2] -> [2, 1]", "TRACE laser beam: 'Source Rouge' -> ",
          "the goal is lit blue", "TRACE mission 'missions/data/Mission_Laser': game won"}},
        {"circle_hop_win.json",
         {"TRACE circle-hop hop 1", "TRACE circle-hop miss: the ball hit a ring's border",
          "TRACE circle-hop ring 2 of 3 reached", "TRACE circle-hop the last ring reached: won"}},
        {"turret_win.json",
         {"TRACE turret turret 'Lanceur' fires a target",
          "TRACE turret turret 'Canon 1' fires a bullet",
          "TRACE turret target 'Target' hit: 1 lives left", "lives left: won"}},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.script);
        // Declared inside the loop so that each game gets its own preferences path and nothing
        // saved by one case can reach the next.
        engine::test::TempFolder prefs;
        Outcome r = run({"run", demo(), "--script", demo() + "/scripts/" + c.script, "--trace",
                         "--prefs", (prefs.path() / "prefs.json").string()});
        EXPECT_EQ(r.code, 0) << r.err;
        size_t at = 0;
        for (const char* line : c.lines) {
            // The search resumes at the start of the previous match, not after it, so two entries
            // may be found in the same printed line. An entry that isn't found leaves `at`
            // unchanged, and the later ones are still checked from the last good place.
            size_t found = r.out.find(line, at);
            EXPECT_NE(found, std::string::npos) << "after offset " << at << ": " << line;
            if (found != std::string::npos)
                at = found;
        }
    }
}

TEST(Trace, namesWhatRaisedAnEventAndTheStatesAndSpeeches) {
    engine::test::TempFolder prefs;
    Outcome r = run({"run", demo(), "--script", demo() + "/scripts/playthrough.json", "--trace",
                     "--prefs", (prefs.path() / "prefs.json").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // Each text is searched for from the start of the output, so unlike the per-game cases this
    // list proves presence but not order.
    for (const char* line :
         {"TRACE scene 'Experience' loaded",
          "TRACE event 'missions/events/onSelectMissionMap' raised by the callback entry at "
          "scenes/experience/40-missions.json: /objects/",
          "TRACE event 'missions/events/onMissionStart' raised by MissionManager "
          "'missions/manager'",
          "TRACE state 'app/states/menu': 'app/states/FILE' -> 'app/states/TUTORIAL'",
          "TRACE speech 'missions/speech/graphs/tutorial' starts",
          "TRACE speech 'missions/speech/graphs/tutorial': state 'Text'",
          "TRACE mission 'missions/data/Mission_Laser': target GAME seen",
          "TRACE mission next: mission 2 of 3", "answered", "TRACE mission rank "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    // A variable code sets every frame is said once, not every frame.
    EXPECT_LT(std::count(r.out.begin(), r.out.end(), '\n'), 3000);
}

TEST(Trace, theFileHoldsTheLinesAsJsonAndARunWithoutTheOptionNone) {
    // The folder holds the trace and both preferences paths, so the count of one at the end also
    // requires that neither run leaves a preferences file.
    engine::test::TempFolder folder;
    const std::string file = (folder.path() / "trace.jsonl").string();
    const std::string script = demo() + "/scripts/reversi_play.json";
    Outcome plain =
        run({"run", demo(), "--script", script, "--prefs", (folder.path() / "a.json").string()});
    EXPECT_EQ(plain.code, 0) << plain.err;
    // The bracket ties the match to the end of a log line's prefix; the word TRACE elsewhere in
    // the output doesn't count.
    EXPECT_EQ(plain.out.find("] TRACE"), std::string::npos);

    // Same script as the plain run but another preferences path, so the second run can't start
    // from anything the first one saved.
    Outcome traced = run({"run", demo(), "--script", script, "--trace-file", file, "--prefs",
                          (folder.path() / "b.json").string()});
    EXPECT_EQ(traced.code, 0) << traced.err;
    // Only the file gets the lines; the log is as without the option.
    EXPECT_EQ(traced.out.find("] TRACE"), std::string::npos);
    std::ifstream in(file);
    std::string line;
    int lines = 0, moves = 0;
    while (std::getline(in, line)) {
        // parse throws on malformed text, an empty line included, so a line cut short fails the
        // test here.
        auto j = nlohmann::json::parse(line);
        // ASSERT leaves the test at once, which matters because j["what"] below would quietly add
        // a null entry if the key were absent.
        ASSERT_TRUE(j.contains("time") && j.contains("frame") && j.contains("what") &&
                    j.contains("text"))
            << line;
        ++lines;
        moves += j["what"] == "reversi";
    }
    // Also catches a trace file that was never written: the stream fails to open, the loop body
    // never runs and `lines` stays 0.
    EXPECT_GT(lines, 50);
    EXPECT_GT(moves, 5);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1); // the trace alone: no temporary file is left
}

TEST(Trace, theFileReplacesALinkWithoutWritingThroughIt) {
    engine::test::TempFolder folder;
    const auto victim = folder.path() / "victim.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // run starts.
    std::ofstream(victim) << "kept";
    const auto link = folder.path() / "trace.jsonl";
    std::filesystem::create_symlink(victim, link);
    Outcome r = run({"run", demo(), "--seconds", "1", "--trace-file", link.string(), "--prefs",
                     (folder.path() / "p.json").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream in(victim);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "kept");
    // Both checks are needed: is_regular_file follows links and would be true for a link to the
    // victim as well, while is_symlink looks at the path itself.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_regular_file(link));
}

TEST(Trace, expectLogMatchesTraceLinesAsTheyArePrinted) {
    engine::test::TempFolder folder;
    const auto script = folder.path() / "s.json";
    // The second step leaves out the TRACE prefix and the third expects its text to be absent, so
    // whole, partial and negative matches are all tried.
    std::ofstream(script)
        << R"([{"at": 3, "do": "expectLog", "text": "TRACE scene 'Notice' loaded"},
        {"at": 3, "do": "expectLog", "text": "scene 'Experience' loaded"},
        {"at": 3, "do": "expectLog", "text": "TRACE reversi", "present": false}])";
    // Offline is needed for the second step: online, the demo stays on the notice scene and
    // 'Experience' doesn't load.
    Outcome r = run({"run", demo(), "--script", script.string(), "--network", "offline", "--prefs",
                     (folder.path() / "p.json").string()});
    EXPECT_EQ(r.code, 0) << r.out;
    // Without --trace the log shows none of them.
    EXPECT_EQ(r.out.find("] TRACE"), std::string::npos);
}

} // namespace
