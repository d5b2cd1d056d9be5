// The example packs of the content guide: each one checks clean (no error, no warning)
// and plays each of its scripts without an error line.

#include "engine/content/CommandLine.h"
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

// The mission-room script's expectations tell a play-through that went wrong: each
// change below plays the mission otherwise, and the run must fail on the line that
// the right play writes.
TEST(ExamplePacks, MissionRoomScriptFailsWhenPlayedWrong) {
    const std::string pack = test::sourceDir() + "/content/examples/mission-room";
    nlohmann::json script;
    std::ifstream(pack + "/scripts/play.json") >> script;
    ASSERT_TRUE(script.is_array());
    auto stepAt = [](nlohmann::json& steps, double at) -> nlohmann::json& {
        for (auto& step : steps)
            if (step.value("at", -1.0) == at)
                return step;
        ADD_FAILURE() << "no step at " << at;
        return steps.front();
    };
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
    engine::test::TempFolder folder;
    for (const Case& c : cases) {
        nlohmann::json steps = script;
        c.change(steps);
        const auto file = folder / "wrong.json";
        std::ofstream(file) << steps.dump(1);
        std::ostringstream out, err;
        EXPECT_EQ(
            engine::content::runCommandLine({"run", pack, "--script", file.string()}, out, err), 1)
            << c.what;
        EXPECT_NE(out.str().find(std::string("ERROR script: expectLog: no line so far holds '") +
                                 c.missing),
                  std::string::npos)
            << c.what << "\n"
            << out.str();
    }
}

} // namespace
