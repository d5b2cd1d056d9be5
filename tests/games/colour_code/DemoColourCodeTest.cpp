// The demo pack's colour-code board, played by its two scripts in the headless runner
// as an author runs them: the facilitator keeps only the colour-code mission, the
// scripts seed the random source, the board opens and draws the code RED BLUE RED
// YELLOW. One script
// finds it on the third row; the other misses it on all eight and loses a second
// after the last check. Neither run may write an error line.

#include "frontend/CommandLine.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace test {
namespace {

std::string runScript(const std::string& script) {
    const std::string demo = sourceDir() + "/content/demo";
    // Each run saves the facilitator's parameters: a preference file of its own, as a
    // fresh process would have.
    engine::test::TempFolder prefs;
    std::ostringstream out, err;
    int code = engine::content::runCommandLine({"run", demo, "--script",
                                                demo + "/scripts/" + script, "--prefs",
                                                (prefs / "prefs.json").string(), "--fail-on-error"},
                                               out, err);
    EXPECT_EQ(code, 0) << err.str() << out.str();
    return out.str();
}

TEST(DemoColourCode, TheWinningScriptFindsTheCodeOnTheThirdRow) {
    const std::string log = runScript("colour_code_win.json");
    EXPECT_NE(log.find("mm_PawnManager: row 1: RED RED RED RED -> 2 1 2 1"), std::string::npos);
    EXPECT_NE(log.find("row 2: RED BLUE YELLOW RED -> 2 2 1 1"), std::string::npos);
    EXPECT_NE(log.find("row 3: RED BLUE RED YELLOW -> 2 2 2 2 (solved)"), std::string::npos);
    EXPECT_NE(log.find("the code RED BLUE RED YELLOW was found"), std::string::npos) << log;
    EXPECT_NE(log.find("Player Win Game"), std::string::npos);
    EXPECT_EQ(log.find("row 4:"), std::string::npos);
}

TEST(DemoColourCode, TheLosingScriptMissesOnEveryRowAndLosesAfterTheLast) {
    const std::string log = runScript("colour_code_lose.json");
    EXPECT_NE(log.find("row 8: RED BLUE RED ORANGE -> 2 2 2 0"), std::string::npos) << log;
    EXPECT_NE(log.find("was not found in the last row"), std::string::npos);
    EXPECT_NE(log.find("Player Lose Game"), std::string::npos);
    EXPECT_EQ(log.find("] Player Win Game"), std::string::npos);
}

} // namespace
} // namespace test
