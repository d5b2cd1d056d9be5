// The demo's laser board, reversi and circle-hop played with a finger only: each
// script's input is taps and touchDown/Move/Up steps, and each one wins its game (the
// scripts check the win with expectLog, which fails the run otherwise). Each is its
// mouse script (named in its first step's comment) with clicks as taps and pointer
// steps as touch steps: when a board moves, both change.

#include "frontend/CommandLine.h"
#include "tests/support/SourceDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using test::sourceDir;

class DemoTouch : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoTouch, TheGameIsWonWithTouchesOnly) {
    const std::string demo = sourceDir() + "/content/demo";
    const std::string script = demo + "/scripts/" + GetParam();
    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    const auto steps = nlohmann::json::parse(in);
    const std::set<std::string> mouse = {"pointerDown", "pointerMove", "pointerUp", "click"};
    int touches = 0;
    for (auto& step : steps) {
        const std::string kind = step.at("do");
        EXPECT_FALSE(mouse.count(kind)) << "a mouse step at " << step.at("at");
        touches += kind.rfind("touch", 0) == 0 || kind == "tap";
    }
    EXPECT_GT(touches, 2);

    std::ostringstream out, err;
    int rc = engine::content::runCommandLine({"run", demo, "--script", script, "--fail-on-error"},
                                             out, err);
    ASSERT_EQ(rc, 0) << err.str() << out.str();
    EXPECT_NE(out.str().find("] Player Win Game"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoTouch,
                         ::testing::Values("laser_mirror_touch.json", "reversi_touch.json",
                                           "circle_hop_touch.json"));

} // namespace
