// The headless runner's start stays light: a run without a camera maps none of the
// heavy libraries (OpenCV, cairo, the video input, the window libraries), and a
// camera asked for without the camera module installed is an AR initialisation error
// that names what is missing, while the run itself goes on to its end.

#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

int run(const std::string& command) {
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

} // namespace

TEST(HeadlessStart, ARunWithoutACameraLoadsNoVisionDrawingVideoOrWindowLibraries) {
    const std::string roomquest = test::binaryDir() + "/app/roomquest";
    const std::string demo = test::sourceDir() + "/content/demo";
    engine::test::TempFolder folder;
    // The dynamic loader lists every library it maps, linked or opened later, into
    // ld.<pid>.
    std::string command = "LD_DEBUG=libs LD_DEBUG_OUTPUT='" + (folder / "ld").string() + "' '" +
                          roomquest + "' run '" + demo + "' --script '" + demo +
                          "/scripts/playthrough.json' >/dev/null 2>&1";
    ASSERT_EQ(run(command), 0) << command;
    std::string loaded;
    for (auto& e : fs::directory_iterator(folder.path()))
        loaded += engine::test::readAll(e.path());
    ASSERT_NE(loaded.find("libroomquest.so"), std::string::npos) << "no loader output";
    // OpenCV and cairo come with the vision module, when a camera or the targets'
    // rating asks for it.
    for (const char* heavy : {"libroomquest_vision", "libopencv", "libcairo", "libroomquest_video",
                              "libavcodec", "libgst", "libSDL2"})
        EXPECT_EQ(loaded.find(heavy), std::string::npos) << heavy << " was loaded";
}

TEST(HeadlessStart, ACameraWithoutTheCameraModuleIsAnInitialisationErrorAndTheRunGoesOn) {
    const std::string demo = test::sourceDir() + "/content/demo";
    engine::test::TempFolder folder;
    // The program alone in a folder, as an installation without the module would be.
    const fs::path lone = folder / "roomquest";
    fs::create_hard_link(test::binaryDir() + "/app/roomquest", lone);
    std::string command = "'" + lone.string() + "' run '" + demo + "' --script '" + demo +
                          "/scripts/camera_playthrough.json' --camera '" + demo +
                          "/project.json' >'" + (folder / "out.txt").string() + "' 2>&1";
    // The one error line makes the run's status 1.
    EXPECT_EQ(run(command), 1) << command;
    std::string out = engine::test::readAll(folder / "out.txt");
    EXPECT_NE(out.find("AR initialisation failed: tracking source 'camera' could not open: "
                       "camera support not installed: " +
                       (folder / "libroomquest_video.so").string()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Fin de la démo"), std::string::npos) << out;
    EXPECT_NE(out.find("the run ends after"), std::string::npos) << out;
}
