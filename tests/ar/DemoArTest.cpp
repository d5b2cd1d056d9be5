// The demo pack run as its users run it: online it stays on the notice scene; offline
// the AR play-through scans the printed targets and reaches the final rank, and a
// network that comes up takes AR down and brings back the notice scene.

#include "frontend/CommandLine.h"
#include "tests/support/SourceDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string demo() {
    return test::sourceDir() + "/content/demo";
}

std::string run(std::vector<std::string> args) {
    std::ostringstream out, err;
    args.insert(args.begin(), {"run", demo(), "--fail-on-error"});
    EXPECT_EQ(engine::content::runCommandLine(args, out, err), 0) << err.str();
    return out.str();
}

bool has(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
}

TEST(DemoAr, OnlineTheNoticeSceneStays) {
    std::string out = run({"--network", "online", "--seconds", "3"});
    EXPECT_TRUE(has(out, "scene 'Notice' (0) loaded"));
    EXPECT_FALSE(has(out, "scene 'Experience'"));
}

TEST(DemoAr, OfflineThePlayThroughScansTheTargets) {
    std::string out =
        run({"--network", "offline", "--script", demo() + "/scripts/ar_playthrough.json"});
    for (const char* line :
         {"scene 'Experience' (1) loaded", "scene 'AR' (2) loaded", "loading dataset",
          "Target | restRoom_start |  is not in accutal mission",
          "Target | Datacenter_tool1 |  mission not started => Mission_Laser", "Player Win Game",
          "Fin du parcours", "ImageTargets/1908-TALWICK\n"})
        EXPECT_TRUE(has(out, line)) << line;
    EXPECT_FALSE(has(out, "Failed to"));
    // The network came up at the end: back on the notice scene, and there it stays.
    auto back = out.rfind("scene 'Notice' (0) loaded");
    ASSERT_NE(back, std::string::npos);
    EXPECT_GT(back, out.find("Fin du parcours"));
    EXPECT_FALSE(has(out.substr(back), "scene 'Experience'"));
}

} // namespace
