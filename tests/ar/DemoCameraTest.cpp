// The demo played with a camera: a video of the demo's own printed targets, shown as
// content/demo/scripts/camera_targets.json says (each target in view from its
// "tracked" step to its "lost" step), recognised by the camera source while
// camera_playthrough.json gives the rest of the input. The targets are found in
// order and open the missions, as in the scripted AR play-through.
//
// The disabled WriteVideo test writes the same video where ROOMQUEST_CAMERA_VIDEO
// says (scripts/demo-camera-video runs it), for `roomquest run content/demo --camera`.

#include "frontend/CommandLine.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"
#include "tests/support/SyntheticFrames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <opencv2/videoio.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr double kVideoRate = 15;

std::string demo() {
    return test::sourceDir() + "/content/demo";
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Writes the video; false with the reason.
bool writeDemoVideo(const std::string& path, std::string& error) {
    std::string folder = demo() + "/StreamingAssets/ImageTargets/";
    auto manifest = readJson(folder + "1908-TALWICK.json");
    std::vector<test::FrameImage> pictures;
    std::map<std::string, int> index;
    for (auto& t : manifest["targets"]) {
        index[t["name"].get<std::string>()] = int(pictures.size());
        pictures.push_back(test::readPicture(folder + t["image"].get<std::string>()));
        if (pictures.back().empty()) {
            error = "cannot read " + folder + t["image"].get<std::string>();
            return false;
        }
    }
    // When each target is in view.
    struct Span {
        int target;
        double from, to;
    };
    std::vector<Span> spans;
    double end = 0;
    for (auto& step : readJson(demo() + "/scripts/camera_targets.json")) {
        std::string name = step["target"];
        double at = step["at"];
        end = std::max(end, at);
        if (step.value("status", "tracked") == "lost") {
            for (auto& s : spans)
                if (s.target == index.at(name) && s.to > 1e8)
                    s.to = at;
        } else {
            spans.push_back({index.at(name), at, 1e9});
        }
    }
    test::FrameMaker maker(pictures);
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), kVideoRate,
                           {maker.width(), maker.height()});
    if (!writer.isOpened()) {
        error = "cannot write the video " + path;
        return false;
    }
    for (long frame = 0; frame / kVideoRate < end + 1; ++frame) {
        double t = frame / kVideoRate;
        std::vector<test::Placement> view;
        for (auto& s : spans)
            if (t >= s.from && t < s.to)
                view.push_back({.target = s.target,
                                .area = 0.2,
                                .tilt = 15.0 + 3.0 * (s.target % 5),
                                .turn = 8 * std::sin(t),
                                .tiltAxis = 30.0 * s.target,
                                .cx = 0.5 + 0.03 * std::sin(t * 0.7),
                                .cy = 0.5});
        if (view.size() == 2) {
            view[0].cx = 0.28;
            view[1].cx = 0.72;
            view[0].area = view[1].area = 0.14;
        }
        auto f = maker.make(view, {.noise = 2}, 21); // one room
        writer.write(cv::Mat(f.image.height, f.image.width, CV_8UC3, f.image.pixels.data()));
    }
    return true;
}

TEST(DemoCamera, TheTargetsOfAVideoOpenTheMissionsInOrder) {
    engine::test::TempFolder temp;
    std::string video = (temp.path() / "targets.mp4").string();
    std::string error;
    ASSERT_TRUE(writeDemoVideo(video, error)) << error;

    std::ostringstream out, err;
    int code = engine::content::runCommandLine({"run", demo(), "--fail-on-error", "--network",
                                                "offline", "--camera", video, "--script",
                                                demo() + "/scripts/camera_playthrough.json"},
                                               out, err);
    std::string log = out.str();
    EXPECT_EQ(code, 0) << err.str() << log;
    size_t at = 0;
    for (const char* line :
         {"AR camera: looking at the video", "Target | restRoom_start |  is not in accutal mission",
          "Target | Datacenter_tool1 |  mission not started => Mission_Laser", "Player Win Game",
          "Fin du parcours"}) {
        size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << "in order: " << line << "\n" << log;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_EQ(log.find("no active image target"), std::string::npos);
    // One appearance is one found: a start target scanned does not then say that its
    // mission was started already. What the camera saw is in the log.
    EXPECT_EQ(log.find("Vous avez déjà commencé cette mission."), std::string::npos) << log;
    EXPECT_NE(log.find("target 'restRoom_start': tracked"), std::string::npos);
}

TEST(DemoCamera, DISABLED_WriteVideo) {
    const char* path = std::getenv("ROOMQUEST_CAMERA_VIDEO");
    ASSERT_NE(path, nullptr) << "set ROOMQUEST_CAMERA_VIDEO to the file to write";
    std::string error;
    ASSERT_TRUE(writeDemoVideo(path, error)) << error;
    std::cout << "wrote " << path << "\n";
}

} // namespace
