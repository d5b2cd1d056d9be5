// The demo pack's circle-hop course, run by the headless runner with its two
// scripts: one is hit by an arc and then wins, the other is hit and lets the time run
// out. The scripts check the outcome themselves (expectLog steps, which fail the run).

#include "frontend/CommandLine.h"
#include "tests/support/SourceDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using test::sourceDir;

struct ScriptCase {
    const char* script;
    int hops; // "Start Moving ball" lines
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.script;
}

class DemoCourse : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(DemoCourse, EndsAsItsScriptSays) {
    const ScriptCase& c = GetParam();
    const std::string demo = sourceDir() + "/content/demo";
    std::ostringstream out, err;
    int rc = engine::content::runCommandLine(
        {"run", demo, "--script", demo + "/scripts/" + c.script, "--fail-on-error"}, out, err);
    ASSERT_EQ(rc, 0) << err.str() << out.str();
    const std::string log = out.str();
    int hops = 0;
    for (size_t at = log.find("Start Moving ball"); at != std::string::npos;
         at = log.find("Start Moving ball", at + 1))
        ++hops;
    EXPECT_EQ(hops, c.hops);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoCourse,
                         ::testing::Values(ScriptCase{"circle_hop_win.json", 3},
                                           ScriptCase{"circle_hop_timeout.json", 2}));

} // namespace
