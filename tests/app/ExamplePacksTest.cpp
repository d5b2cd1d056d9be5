// The example packs of the content guide: each one checks clean (no error, no warning)
// and plays each of its scripts without an error line.

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "frontend/CommandLine.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

TEST(ExamplePacks, EachChecksCleanAndPlaysItsScripts) {
    const std::filesystem::path examples = test::sourceDir() + "/content/examples";
    int packs = 0;
    for (auto& entry : std::filesystem::directory_iterator(examples)) {
        if (!entry.is_directory())
            continue;
        ++packs;
        const std::string pack = entry.path().string();
        std::ostringstream out, err;
        EXPECT_EQ(engine::content::runCommandLine({"check", pack}, out, err), 0) << err.str();
        EXPECT_EQ(err.str().find("warning"), std::string::npos) << err.str();
        for (auto& script : std::filesystem::directory_iterator(entry.path() / "scripts")) {
            std::ostringstream runOut, runErr;
            EXPECT_EQ(engine::content::runCommandLine(
                          {"run", pack, "--script", script.path().string()}, runOut, runErr),
                      0)
                << script.path() << "\n"
                << runErr.str() << runOut.str();
        }
    }
    EXPECT_GE(packs, 1);
}

// The steps of a pack's script.
nlohmann::json readScript(const std::string& file) {
    nlohmann::json script;
    std::ifstream(file) >> script;
    EXPECT_TRUE(script.is_array()) << file;
    return script;
}

// The step of `steps` at time `at`.
nlohmann::json& stepAt(nlohmann::json& steps, double at) {
    for (auto& step : steps)
        if (step.value("at", -1.0) == at)
            return step;
    ADD_FAILURE() << "no step at " << at;
    return steps.front();
}

// Plays `steps` on `pack` and expects the run to fail on the expectation that holds
// `expectation` (a line missing, or a line that must not be there).
void expectScriptFails(const std::string& pack, const nlohmann::json& steps,
                       const std::string& expectation, const std::string& what) {
    engine::test::TempFolder folder;
    const auto file = folder / "wrong.json";
    std::ofstream(file) << steps.dump(1);
    std::ostringstream out, err;
    EXPECT_EQ(engine::content::runCommandLine({"run", pack, "--script", file.string()}, out, err),
              1)
        << what;
    const std::string log = out.str();
    const bool failedOnIt =
        log.find("ERROR script: expectLog: no line so far holds '" + expectation) !=
            std::string::npos ||
        log.find("ERROR script: expectLog: a line holds '" + expectation) != std::string::npos;
    EXPECT_TRUE(failedOnIt) << what << "\n" << log;
}

// The mission-room script's expectations tell a play-through that went wrong: each
// change below plays the mission otherwise, and the run must fail on the line that
// the right play writes.
TEST(ExamplePacks, MissionRoomScriptFailsWhenPlayedWrong) {
    const std::string pack = test::sourceDir() + "/content/examples/mission-room";
    const nlohmann::json script = readScript(pack + "/scripts/play.json");
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* missing;
    };
    const Case cases[] = {
        {"the second answer tapped",
         [&](nlohmann::json& s) {
             stepAt(s, 12.0)["position"] = {740, 980};
         },
         "speech panel: \"Bonne réponse"},
        {"the game target never scanned",
         [&](nlohmann::json& s) { stepAt(s, 8.0)["status"] = "lost"; }, "Player Win Game"},
        {"the start target never scanned",
         [&](nlohmann::json& s) { stepAt(s, 2.0)["status"] = "lost"; },
         "speech panel: \"Vous avez 1 problème"},
    };
    for (const Case& c : cases) {
        nlohmann::json steps = script;
        c.change(steps);
        expectScriptFails(pack, steps, c.missing, c.what);
    }
}

// Each board's script plays a move and expects what the player sees: played with a
// wrong move instead, the run fails on that expectation.
TEST(ExamplePacks, BoardScriptsFailOnAWrongMove) {
    struct Case {
        const char* pack;
        const char* script;
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* expectation;
    };
    const Case cases[] = {
        {"laser-board", "first_move.json", "the slide starts on the blue source, which is fixed",
         [](nlohmann::json& s) {
             for (auto& step : s)
                 if (step.contains("position"))
                     step["position"][0] = 156;
         },
         "Consigne': games/laser_mirror/hint enters 'Hidden'"},
        {"laser-board", "first_move.json", "the transparent block slid down, off the board",
         [](nlohmann::json& s) {
             for (auto& step : s)
                 if (step.contains("position"))
                     step["position"][1] = 2304 - step["position"][1].get<int>();
         },
         "Consigne': games/laser_mirror/hint enters 'Hidden'"},
        {"circle-hop-board", "first_hop.json", "the tap half a second later, into the arc",
         [](nlohmann::json& s) { stepAt(s, 1.0)["at"] = 1.5; }, "Trigger"},
        {"colour-code-board", "first_row.json", "the fourth pawn dropped beside its cell",
         [](nlohmann::json& s) {
             stepAt(s, 2.4)["position"] = {585, 1500};
             stepAt(s, 2.5)["position"] = {585, 1500};
         },
         "row 1: RED RED RED RED -> 2 1 2 1"},
        {"turret-board", "win.json", "the first cannon fired too early",
         [](nlohmann::json& s) { stepAt(s, 2.1)["at"] = 1.3; }, "target destroyed (1)"},
    };
    for (const Case& c : cases) {
        const std::string pack = test::sourceDir() + "/content/examples/" + c.pack;
        nlohmann::json steps = readScript(pack + "/scripts/" + c.script);
        c.change(steps);
        expectScriptFails(pack, steps, c.expectation, std::string(c.pack) + ": " + c.what);
    }
}

// The parameter-screen script saves one difficulty level's set and reads it back: the
// preference file the run was given holds that set under the level's keys, and a
// script that goes wrong at any step fails on what the right one logs.
TEST(ExamplePacks, ParameterScreenSavesTheLevelsSetToTheRunsPreferenceFile) {
    const std::string pack = test::sourceDir() + "/content/examples/parameter-screen";
    engine::test::TempFolder folder;
    std::ostringstream out, err;
    ASSERT_EQ(
        engine::content::runCommandLine({"run", pack, "--script", pack + "/scripts/save_level.json",
                                         "--prefs", (folder / "prefs.json").string()},
                                        out, err),
        0)
        << err.str() << out.str();

    engine::Log log;
    engine::LogCapture captured(log);
    engine::PreferenceStore store(folder / "prefs.json", log);
    EXPECT_EQ(captured.errorCount(), 0u);
    EXPECT_EQ(store.getInt("Normal_missionNumber"), 1);
    EXPECT_EQ(store.getInt("Normal_isRandomOrder"), 1);
    EXPECT_NE(store.getString("Normal_randomMissionList").find("\"missionId\":1,\"roomId\":1}"),
              std::string::npos)
        << store.getString("Normal_randomMissionList");
    // The level the game started with was never saved: each level keeps its own set.
    EXPECT_FALSE(store.hasKey("Facile_missionNumber"));

    const nlohmann::json script = readScript(pack + "/scripts/save_level.json");
    struct Case {
        const char* what;
        double at;
        nlohmann::json position;
        const char* missing;
    };
    const Case cases[] = {
        {"indicator 2 pressed first", 5.0, {540, 500}, "SAVE missionNumber => 1"},
        {"two missions chosen", 7.0, {660, 1280}, "SAVE missionNumber => 1"},
        {"Beta left in the Datacenter", 8.0, {770, 690}, "\"missionId\":1,\"roomId\":1}"},
        {"the save button missed", 8.5, {540, 150}, "SAVE missionNumber => 1"},
        {"the way back missed", 9.0, {540, 150}, "LOADED missionNumber => 1"},
    };
    for (const Case& c : cases) {
        nlohmann::json steps = script;
        stepAt(steps, c.at)["position"] = c.position;
        expectScriptFails(pack, steps, c.missing, c.what);
    }
}

} // namespace
