// The camera's cost a frame in the browser build beside the desktop build, on the same
// frames (bench/web-camera.mjs runs both): the demo pack's 20 targets, 640 x 480 frames
// of a player's tablet in which one or two prints come into view, drift and leave.
//
//   web_camera write FILE        (desktop build) makes the frames into FILE
//   web_camera time FILE PACK    describes PACK's targets as the camera source does,
//                                then gives each frame, as the camera source hands it
//                                over (BGR), to the same pipeline, then to the
//                                whole-frame recogniser; prints the times and what was
//                                found
//
// Not a test: a figure for bench/README.md.

#include "engine/ar/vision/Grey.h"
#include "engine/ar/vision/VisionPipeline.h"

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include "tests/support/PlayerFrames.h"
#endif

using namespace engine::ar;
using namespace engine::ar::vision;

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr char kMagic[8] = {'R', 'Q', 'F', 'R', 'A', 'M', 'E', '1'};

// The file: the magic, the frame count, then each frame: how many prints it shows,
// their target indices, and its grey pixels.
struct FrameFile {
    std::ifstream in;
    int32_t count = 0;
    bool open(const std::string& path) {
        in.open(path, std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        in.read(reinterpret_cast<char*>(&count), 4);
        return in && std::memcmp(magic, kMagic, 8) == 0 && count > 0;
    }
    bool next(std::vector<uint8_t>& grey, std::vector<int32_t>& shown) {
        int32_t n = 0;
        in.read(reinterpret_cast<char*>(&n), 4);
        if (!in || n < 0 || n > 8)
            return false;
        shown.resize(size_t(n));
        in.read(reinterpret_cast<char*>(shown.data()), std::streamsize(4 * n));
        grey.resize(size_t(kWidth) * kHeight);
        in.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
        return bool(in);
    }
};

#ifndef __EMSCRIPTEN__
int write(const std::string& path) {
    test::PlayerFrames maker(test::demoTargetPictures(), test::decoyPictures(3));
    const int targets = int(maker.prints().size());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const int32_t scenes = 6, perScene = 30;
    const int32_t count = scenes * perScene;
    out.write(kMagic, 8);
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (int scene = 0; scene < scenes; ++scene) {
        // The room alone for a few frames, then one print (two in every third scene)
        // that drifts and turns a little across the view.
        const int prints = scene % 3 == 2 ? 2 : 1;
        std::vector<test::Shot> from;
        for (int k = 0; k < prints; ++k) {
            const int target = (scene * 7 + k * 11) % targets;
            test::Shot s = maker.randomShot(uint32_t(40 + scene * 2 + k), kWidth, kHeight, target,
                                            prints == 2 ? 150 : 200, 0, 35);
            if (prints == 2)
                s.cx = k == 0 ? 0.28 : 0.72;
            from.push_back(s);
        }
        for (int i = 0; i < perScene; ++i) {
            std::vector<test::Shot> now;
            if (i >= 4)
                for (test::Shot s : from) {
                    const double t = (i - 4) / double(perScene - 5);
                    s.cx += 0.04 * t;
                    s.turn += 5 * t;
                    now.push_back(s);
                }
            test::SyntheticFrame f =
                maker.make(kWidth, kHeight, now, {.dim = false}, uint32_t(scene * 100 + i));
            cv::Mat grey;
            toGrey(f.image.view(), grey);
            const int32_t n = int32_t(f.targets.size());
            out.write(reinterpret_cast<const char*>(&n), 4);
            for (int t : f.targets) {
                const int32_t v = t;
                out.write(reinterpret_cast<const char*>(&v), 4);
            }
            out.write(reinterpret_cast<const char*>(grey.data), std::streamsize(grey.total()));
        }
    }
    if (!out.flush()) {
        std::fprintf(stderr, "web_camera: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %d frames of %dx%d to %s\n", count, kWidth, kHeight, path.c_str());
    return 0;
}
#endif

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    char line[160];
    std::snprintf(line, sizeof line, "mean %.2f ms, median %.2f, 95th %.2f, max %.2f",
                  sum / double(ms.size()), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    return line;
}

int time(const std::string& path, const std::string& pack) {
    cv::setNumThreads(1);
    // The pack's dataset, described as the camera source describes it.
    const std::string folder = pack + "/StreamingAssets/ImageTargets/";
    std::ifstream manifestFile(folder + "1908-TALWICK.json");
    const nlohmann::json manifest = nlohmann::json::parse(manifestFile, nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("targets")) {
        std::fprintf(stderr, "web_camera: cannot read %s1908-TALWICK.json\n", folder.c_str());
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    std::vector<TargetModel> models;
    for (const auto& t : manifest["targets"]) {
        TargetModel m;
        std::string why;
        if (!describeTargetFile(t["name"], folder + t["image"].get<std::string>(), m, why)) {
            std::fprintf(stderr, "web_camera: %s\n", why.c_str());
            return 1;
        }
        models.push_back(std::move(m));
    }
    const double describeMs = msSince(t0);

    FrameFile file;
    if (!file.open(path)) {
        std::fprintf(stderr, "web_camera: %s is not a frame file (web_camera write)\n",
                     path.c_str());
        return 1;
    }
    VisionPipeline pipeline;
    pipeline.setTargets(models);
    std::vector<const TargetModel*> pointers;
    for (const TargetModel& m : models)
        pointers.push_back(&m);
    Recogniser recogniser;
    recogniser.setTargets(pointers);

    std::vector<uint8_t> grey, bgr(size_t(kWidth) * kHeight * 3);
    std::vector<int32_t> shown;
    std::vector<double> pipelineMs, recogniserMs;
    int shownCount = 0, followed = 0, recognised = 0, falseFound = 0;
    for (int i = 0; i < file.count && file.next(grey, shown); ++i) {
        for (size_t p = 0; p < grey.size(); ++p)
            std::memset(&bgr[3 * p], grey[p], 3);
        const FrameView view{kWidth, kHeight, 3, size_t(kWidth) * 3, bgr.data()};
        t0 = std::chrono::steady_clock::now();
        pipeline.process(view, i / 30.0);
        pipelineMs.push_back(msSince(t0));
        for (int32_t s : shown) {
            ++shownCount;
            const TrackableStatus st = pipeline.states()[size_t(s)].status;
            followed += st == TrackableStatus::Tracked || st == TrackableStatus::ExtendedTracked;
        }

        t0 = std::chrono::steady_clock::now();
        cv::Mat g;
        toGrey(view, g);
        const std::vector<Detection> found = recogniser.detect(g);
        recogniserMs.push_back(msSince(t0));
        for (const Detection& d : found) {
            const bool isShown =
                std::find(shown.begin(), shown.end(), int32_t(d.target)) != shown.end();
            recognised += isShown;
            falseFound += !isShown;
        }
    }
    if (pipelineMs.size() != size_t(file.count)) {
        std::fprintf(stderr, "web_camera: %s ends after %zu frames\n", path.c_str(),
                     pipelineMs.size());
        return 1;
    }
    std::printf("targets: %zu described in %.0f ms\n", models.size(), describeMs);
    std::printf("pipeline, a frame: %s\n", summary(pipelineMs).c_str());
    std::printf("recogniser, a whole frame: %s\n", summary(recogniserMs).c_str());
    std::printf("found: pipeline followed %d of %d prints shown; recogniser found %d, %d false\n",
                followed, shownCount, recognised, falseFound);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
#ifndef __EMSCRIPTEN__
    if (mode == "write" && argc == 3)
        return write(argv[2]);
#endif
    if (mode == "time" && argc == 4)
        return time(argv[2], argv[3]);
    std::fprintf(stderr, "usage: web_camera write FILE | web_camera time FILE PACK\n");
    return 2;
}
