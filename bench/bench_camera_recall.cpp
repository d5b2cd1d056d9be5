// Recognition as a player holds the tablet, on frames made apart from the vision tests'
// (tests/support/PlayerFrames): the demo's 20 printed targets at 40-400 pixels in 640 x
// 480, 1280 x 720 and 1920 x 1080 frames, tilted, smeared, covered, dim, compressed, in
// rooms of printed text and decoy collages, and a walk at 30 frames a second.
//
// The table (before the timings; --no-table leaves it out): for each condition, the
// prints recognised where they are within 3 frames of coming into view, on the first
// frame, the false targets over every frame, the mean frames to the first detection,
// and the pipeline's milliseconds a frame on one core.
//
//   BM_Walk720p20     the pipeline over the walk, 1280 x 720, 20 targets
//   BM_Walk480p500    the walk at 640 x 480 against 500 targets
// each with its frames a second and the share of one whole walk's in-view frames where
// the shown print is reported ("in-view found").

#include "engine/ar/vision/VisionPipeline.h"
#include "engine/core/Random.h"
#include "tests/support/PlayerFrames.h"
#include "tests/support/VisionCases.h"

#include "bench/TableMain.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

using namespace engine::ar;
using namespace engine::ar::vision;

namespace {

struct Demo {
    std::vector<std::string> names;
    std::vector<cv::Mat> prints = test::demoTargetPictures(&names);
    std::vector<TargetModel> models;
    test::PlayerFrames frames{prints, test::decoyPictures(12)};
    Demo() {
        for (size_t i = 0; i < prints.size(); ++i)
            models.push_back(describeTarget(
                names[i], {prints[i].cols, prints[i].rows, 3, prints[i].step[0], prints[i].data}));
    }
};

const Demo& demo() {
    static const Demo d;
    return d;
}

struct Condition {
    const char* name;
    int width = 640, height = 480;
    double minSide = 80, maxSide = 400;
    double minTilt = 0, maxTilt = 40;
    test::Look look = {};
    double covered = 0;
    int prints = 1; // 0, 1 or 2
};

const std::vector<Condition>& conditions() {
    static const std::vector<Condition> c = {
        {"640x480 40-79px", 640, 480, 40, 79},
        {"640x480 80-400px", 640, 480, 80, 400},
        {"1280x720 40-79px", 1280, 720, 40, 79},
        {"1280x720 80-400px", 1280, 720, 80, 400},
        {"1920x1080 40-79px", 1920, 1080, 40, 79},
        {"1920x1080 80-400px", 1920, 1080, 80, 400},
        {"tilt 50-60", 640, 480, 120, 300, 50, 60},
        {"tilt 60-70", 640, 480, 120, 300, 60, 70},
        {"blur 10px", 640, 480, 100, 300, 0, 40, {.motionBlur = 10}},
        {"blur 25px", 640, 480, 100, 300, 0, 40, {.motionBlur = 25}},
        {"40% covered", 640, 480, 120, 300, 0, 40, {}, 0.4},
        {"dim, noise", 640, 480, 100, 300, 0, 40, {.dim = true}},
        {"JPEG q30", 640, 480, 80, 300, 0, 40, {.jpeg = 30}},
        {"decoys, text", 640, 480, 80, 300, 0, 40, {.decoys = 3}},
        {"no print", 1280, 720, 0, 0, 0, 0, {.decoys = 4}, 0, 0},
        {"two prints", 1280, 720, 100, 250, 0, 40, {}, 0, 2},
    };
    return c;
}

struct Row {
    int shown = 0, within3 = 0, first = 0, falseTargets = 0, frames = 0;
    int framesToFirst = 0, found = 0; // over the samples where something was found
    double seconds = 0;
};

// Whether each shown target is reported, where it is, in this frame; false targets
// counted.
void score(const test::SyntheticFrame& truth, const VisionPipeline& p, std::vector<char>& found,
           Row& row) {
    std::vector<int> targets;
    std::vector<Quad> corners;
    for (size_t t = 0; t < p.states().size(); ++t)
        if (isFound(p.states()[t].status)) {
            targets.push_back(int(t));
            corners.push_back(p.states()[t].pose.corners);
        }
    for (size_t i = 0; i < truth.targets.size(); ++i) {
        test::SyntheticFrame one = truth;
        one.targets = {truth.targets[i]};
        one.corners = {truth.corners[i]};
        std::vector<int> mine;
        std::vector<Quad> at;
        for (size_t k = 0; k < targets.size(); ++k)
            if (targets[k] == truth.targets[i]) {
                mine.push_back(targets[k]);
                at.push_back(corners[k]);
            }
        found[i] = found[i] || test::scoreFrame(one, mine, at).recognised > 0;
    }
    for (int t : targets)
        row.falseTargets += std::count(truth.targets.begin(), truth.targets.end(), t) == 0;
}

Row run(const Condition& c, int samples) {
    const Demo& d = demo();
    Row row;
    using Clock = std::chrono::steady_clock;
    for (int s = 0; s < samples; ++s) {
        engine::Random rng(uint64_t(1000 + s * 7919 + c.width));
        std::vector<test::Shot> shots;
        for (int k = 0; k < c.prints; ++k) {
            double side =
                c.minSide * std::pow(c.maxSide / c.minSide, double(rng.below(1000)) / 999.0);
            int target = int((s * 3 + k * 11) % d.prints.size());
            auto shot = d.frames.randomShot(uint32_t(rng.bits()), c.width, c.height, target, side,
                                            c.minTilt, c.maxTilt);
            if (c.prints == 2) { // side by side
                shot.cx = k == 0 ? 0.27 : 0.73;
                shot.cy = 0.5;
            }
            shot.covered = c.covered;
            shots.push_back(shot);
        }
        VisionPipeline pipeline;
        pipeline.setTargets(d.models);
        std::vector<char> found(shots.size(), 0);
        int firstAt = -1;
        for (int f = 0; f < 3; ++f) {
            test::Look look = c.look;
            look.blurAngle = double(rng.below(180));
            auto frame = d.frames.make(c.width, c.height, shots, look, uint32_t(s * 31 + f));
            auto t0 = Clock::now();
            pipeline.process(frame.image.view(), f / 30.0);
            row.seconds += std::chrono::duration<double>(Clock::now() - t0).count();
            ++row.frames;
            score(frame, pipeline, found, row);
            if (f == 0)
                row.first += int(std::count(found.begin(), found.end(), 1));
            if (firstAt < 0 && std::count(found.begin(), found.end(), 1))
                firstAt = f + 1;
        }
        row.shown += int(shots.size());
        row.within3 += int(std::count(found.begin(), found.end(), 1));
        row.framesToFirst += firstAt < 0 ? 0 : firstAt;
        row.found += firstAt > 0;
    }
    return row;
}

// The walk: prints enter from the side, stay (jittering as hands do), are half covered
// by a hand, and leave; 1280 x 720 at 30 frames a second.
struct Walk {
    std::vector<test::SyntheticFrame> frames;
    std::vector<char> inView; // the whole print is in the frame
};

const Walk& walk(int width, int height) {
    static std::map<int, Walk> walks;
    Walk& w = walks[width];
    if (!w.frames.empty())
        return w;
    const Demo& d = demo();
    engine::Random rng(5);
    auto u = [&rng] { return rng.range(0.0, 1.0); };
    for (int visit = 0; visit < 6; ++visit) {
        int target = (visit * 7) % 20;
        double side = (100 + 150 * u()) * width / 1280;
        const double tilt = 10 + 40 * u();
        const double axis = 360 * u();
        for (int i = 0; i < 110; ++i) {
            double cx = i < 20   ? -0.2 + 0.7 * i / 20
                        : i < 90 ? 0.5 + 0.03 * std::sin(i * 0.2)
                                 : 0.5 + 0.7 * (i - 90) / 20;
            test::Shot s{.target = target,
                         .side = side,
                         .tilt = tilt,
                         .axis = axis,
                         .turn = 5 * std::sin(i * 0.1),
                         .cx = cx,
                         .cy = 0.5 + 0.02 * std::cos(i * 0.15),
                         .covered = i >= 60 && i < 75 ? 0.4 : 0};
            test::Look look{.motionBlur = i < 20 || i >= 90 ? 6.0 : 1.0, .decoys = 1};
            auto f = d.frames.make(width, height, {s}, look, uint32_t(visit));
            bool in = true;
            for (auto& p : f.corners[0])
                in = in && p[0] >= 0 && p[1] >= 0 && p[0] < width && p[1] < height;
            w.inView.push_back(in);
            w.frames.push_back(std::move(f));
        }
        for (int i = 0; i < 15; ++i) { // the room alone
            w.frames.push_back(d.frames.make(width, height, {}, {.decoys = 1}, uint32_t(visit)));
            w.inView.push_back(false);
        }
    }
    return w;
}

void printWalk(const std::vector<TargetModel>& models) {
    const Walk& w = walk(1280, 720);
    VisionPipeline pipeline;
    pipeline.setTargets(models);
    int inView = 0, found = 0, wrong = 0, entries = 0, delay = 0;
    int sinceEntry = -1;
    double seconds = 0;
    for (size_t i = 0; i < w.frames.size(); ++i) {
        auto t0 = std::chrono::steady_clock::now();
        pipeline.process(w.frames[i].image.view(), double(i) / 30);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const auto& f = w.frames[i];
        bool shownFound = false;
        for (size_t t = 0; t < pipeline.states().size(); ++t) {
            bool shown = !f.targets.empty() && f.targets[0] == int(t);
            auto st = pipeline.states()[t].status;
            if (shown)
                shownFound = isFound(st);
            else
                wrong += st == TrackableStatus::Tracked;
        }
        if (w.inView[i]) {
            ++inView;
            found += shownFound;
            if (sinceEntry < 0 && (i == 0 || !w.inView[i - 1])) {
                sinceEntry = 0;
                ++entries;
            }
            if (sinceEntry >= 0) {
                ++sinceEntry;
                if (shownFound) {
                    delay += sinceEntry;
                    sinceEntry = -1;
                }
            }
        } else {
            sinceEntry = -1;
        }
    }
    std::printf("  %-20s %5d/%-5d %6.1f%% %8s %6d %8.2f %7.2f\n", "walk 30fps 1280x720", found,
                inView, 100.0 * found / inView, "", wrong, double(delay) / entries,
                1000 * seconds / w.frames.size());
}

// --conditions=TEXT: only the conditions whose name holds TEXT (and no walk);
// --samples=N: N samples a condition instead of 30.
const char* gOnly = nullptr;
int gSamples = 30;

void printTable() {
    const Demo& d = demo();
    std::printf("Player-held frames, %zu targets, %d samples a condition, 3 frames each:\n",
                d.models.size(), gSamples);
    std::printf("  %-20s %11s %7s %8s %6s %8s %7s\n", "condition", "recognised", "", "1st frame",
                "false", "to first", "ms");
    for (const Condition& c : conditions()) {
        if (gOnly && !std::strstr(c.name, gOnly))
            continue;
        Row r = run(c, gSamples);
        std::printf("  %-20s %5d/%-5d %6.1f%% %7.1f%% %6d %8.2f %7.2f\n", c.name, r.within3,
                    r.shown, r.shown ? 100.0 * r.within3 / r.shown : 100.0,
                    r.shown ? 100.0 * r.first / r.shown : 100.0, r.falseTargets,
                    r.found ? double(r.framesToFirst) / r.found : 0.0, 1000 * r.seconds / r.frames);
    }
    if (!gOnly)
        printWalk(d.models);
    std::printf("\n");
}

// The demo's targets and more, described once for every run of a benchmark.
const std::vector<TargetModel>& manyTargets(int count) {
    static std::map<int, std::vector<TargetModel>> made;
    std::vector<TargetModel>& models = made[count];
    if (!models.empty())
        return models;
    models = demo().models;
    for (int i = int(models.size()); i < count; ++i) {
        auto pic = test::makeTargetPicture(uint32_t(7000 + i), 480, 480);
        models.push_back(describeTarget("extra" + std::to_string(i), pic.view()));
    }
    return models;
}

// The share of the walk's in-view frames where the shown print is reported, over one
// whole walk.
double inViewFound(const Walk& w, const std::vector<TargetModel>& models) {
    VisionPipeline pipeline;
    pipeline.setTargets(models);
    size_t inView = 0, found = 0;
    for (size_t i = 0; i < w.frames.size(); ++i) {
        pipeline.process(w.frames[i].image.view(), double(i) / 30);
        if (w.inView[i]) {
            ++inView;
            found += isFound(pipeline.states()[size_t(w.frames[i].targets[0])].status);
        }
    }
    return inView ? double(found) / double(inView) : 0;
}

void walkBenchmark(benchmark::State& state, int width, int height, int targets) {
    const Walk& w = walk(width, height);
    const auto& models = manyTargets(targets);
    VisionPipeline pipeline;
    pipeline.setTargets(models);
    size_t i = 0;
    for (auto _ : state) {
        pipeline.process(w.frames[i % w.frames.size()].image.view(), double(i) / 30);
        ++i;
    }
    state.counters["fps"] = benchmark::Counter(double(i), benchmark::Counter::kIsRate);
    static std::map<std::pair<int, int>, double> found;
    auto key = std::make_pair(width, targets);
    if (!found.count(key))
        found[key] = inViewFound(w, models);
    state.counters["in-view found"] = found[key];
}

void BM_Walk720p20(benchmark::State& state) {
    walkBenchmark(state, 1280, 720, 20);
}
BENCHMARK(BM_Walk720p20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Walk480p500(benchmark::State& state) {
    walkBenchmark(state, 640, 480, 500);
}
BENCHMARK(BM_Walk480p500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--conditions=", 13) == 0)
            gOnly = argv[i] + 13;
        else if (std::strncmp(argv[i], "--samples=", 10) == 0)
            gSamples = std::max(1, std::atoi(argv[i] + 10));
    return bench::tableThenTimings(argc, argv, printTable);
}
