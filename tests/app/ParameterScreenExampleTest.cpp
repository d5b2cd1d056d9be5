// The parameter-screen example pack: its script saves one difficulty level's set to the
// preference file the run was given, and a script that goes wrong at any step fails.

#include "engine/content/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>

namespace {

// Built during static initialisation. kScript is made from kPack, so kPack must stay above it.
const std::string kPack = test::sourceDir() + "/content/examples/parameter-screen";
const std::string kScript = kPack + "/scripts/save_level.json";

struct RunResult {
    int status;
    std::string output;
};

// Plays the script inside this process. The log and the errors are joined in one string, so a
// search in it needn't know which stream a line went to.
RunResult runScript(const std::string& script, const std::string& prefs) {
    std::ostringstream out, err;
    int status = engine::content::runCommandLine(
        {"run", kPack, "--script", script, "--prefs", prefs}, out, err);
    return {status, out.str() + err.str()};
}

TEST(ParameterScreenExample, SavesTheChosenLevelsSetToTheRunsPreferenceFile) {
    engine::test::TempFolder folder;
    RunResult run = runScript(kScript, (folder / "prefs.json").string());
    ASSERT_EQ(run.status, 0) << run.output;

    engine::Log log;
    // Attached before the store is made, so an error logged while the file is read is counted too.
    engine::LogCapture captured(log);
    engine::PreferenceStore store(folder / "prefs.json", log);
    EXPECT_EQ(captured.errorCount(), 0u);
    EXPECT_EQ(store.getInt("Normal_missionNumber"), 1);
    EXPECT_EQ(store.getInt("Normal_isRandomOrder"), 1);
    // The closing brace belongs to the match: without it a roomId of 10 or 12 would pass as 1.
    EXPECT_NE(store.getString("Normal_randomMissionList").find("\"missionId\":1,\"roomId\":1}"),
              std::string::npos)
        << store.getString("Normal_randomMissionList");
    // The level played at start was never saved: each level keeps its own set.
    EXPECT_FALSE(store.hasKey("Facile_missionNumber"));
}

TEST(ParameterScreenExample, AScriptThatGoesWrongAtAnyStepFails) {
    struct Case {
        const char* what;
        // Steps are picked by the text of their comment, so rewording one in save_level.json means
        // changing it here too.
        const char* stepComment;
        // The step's new position; none: the step is left out.
        std::optional<nlohmann::json> position;
        // The expectation that must then fail.
        const char* missing;
    };
    const Case cases[] = {
        {"indicator 2 pressed first", "the code 3 1 2", nlohmann::json{540, 500},
         "SAVE missionNumber => 1"},
        {"two missions chosen", "one mission to play", nlohmann::json{660, 1280},
         "SAVE missionNumber => 1"},
        {"Beta left in the Datacenter", "...the rest room", nlohmann::json{770, 690},
         "\"missionId\":1,\"roomId\":1}"},
        {"no save", "save", std::nullopt, "SAVE missionNumber => 1"},
        {"never back to the game", "back to the game, which reads the level's saved set",
         std::nullopt, "LOADED missionNumber => 1"},
    };
    const nlohmann::json script = nlohmann::json::parse(engine::test::readAll(kScript));
    engine::test::TempFolder folder;
    for (const Case& c : cases) {
        nlohmann::json changed = nlohmann::json::array();
        bool found = false;
        for (const auto& step : script) {
            // A step without a comment reads as "" and is copied as it stands.
            if (step.value("comment", "") != c.stepComment) {
                changed.push_back(step);
                continue;
            }
            found = true;
            // With no position nothing is pushed: for "no save" the changed script is the original
            // less its "save" step. Otherwise the copy keeps its time and action, and only the
            // position is replaced.
            if (c.position) {
                changed.push_back(step);
                changed.back()["position"] = *c.position;
            }
        }
        // If no step matched, the script would be unchanged and the failure below would mislead.
        ASSERT_TRUE(found) << c.what;
        const auto file = folder / (std::string(c.what) + ".json");
        engine::test::writeAll(file, changed.dump());
        // The cases share one folder, so each has its own preference file: a set saved by one case
        // can't be loaded by the next.
        RunResult run =
            runScript(file.string(), (folder / (std::string(c.what) + ".prefs")).string());
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        // Status 1 alone could come from another error. The text has no closing quote, so the
        // start of the expected line is enough.
        EXPECT_NE(run.output.find(std::string("expectLog: no line so far holds '") + c.missing),
                  std::string::npos)
            << c.what << "\n"
            << run.output;
    }
}

} // namespace
