// The demo experience as the players see it: scripts/demo-screenshots plays the
// play-through (and the colour-code and turret games' own scripts) in the desktop player
// under Xvfb on a virtual clock and saves one picture per step; each must match the kept
// reference in tests/app/screenshots/ within a tolerance (the notice's date line changes
// from day to day). After a wanted change of
// the screens, write the references again with
//   scripts/demo-screenshots tests/app/screenshots
// and look at every one of them.

#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Difference {
    double mean = 0;    // mean absolute difference of the channels, 0..255
    double changed = 0; // share of the pixels that differ by more than a quarter
};

Difference compare(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    Difference d;
    const cv::Scalar m = cv::mean(diff);
    d.mean = (m[0] + m[1] + m[2]) / 3;
    cv::Mat strongest;
    cv::transform(diff, strongest, cv::Matx13f(1, 1, 1)); // the channels summed
    d.changed = static_cast<double>(cv::countNonZero(strongest > 3 * 64)) /
                static_cast<double>(diff.total());
    return d;
}

TEST(DemoScreenshots, EveryStepLooksAsItsReference) {
    // The build folder: given, or the one this test program was built in (tests/ below it).
    const char* binaryDir = std::getenv("ROOMQUEST_BINARY_DIR");
    const fs::path build = binaryDir
                               ? fs::path(binaryDir)
                               : fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path bin = build / "app" / "roomquest";
    if (!fs::exists(bin) || !fs::exists(bin.parent_path() / "roomquest-player"))
        GTEST_SKIP() << "the desktop player is not built";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is needed (scripts/install-deps installs it)";
    const fs::path source = ::test::sourceDir();
    engine::test::TempFolder out;
    const std::string command = "ROOMQUEST='" + bin.string() + "' '" +
                                (source / "scripts/demo-screenshots").string() + "' '" +
                                out.path().string() + "' 0.25 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int compared = 0;
    for (const auto& entry : fs::directory_iterator(source / "tests/app/screenshots")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        cv::Mat want = cv::imread(entry.path().string(), cv::IMREAD_COLOR);
        cv::Mat got = cv::imread((out.path() / name).string(), cv::IMREAD_COLOR);
        ASSERT_FALSE(want.empty());
        ASSERT_FALSE(got.empty()) << "the script made no " << name;
        ASSERT_EQ(got.size(), want.size());
        const Difference d = compare(got, want);
        EXPECT_LT(d.mean, 4.0);
        EXPECT_LT(d.changed, 0.03);
        ++compared;
    }
    EXPECT_EQ(compared, 12);
}

} // namespace
