// The camera's recognition and tracking on one core: 640 x 480 frames, 20 targets.
//
//   BM_CameraPipeline   our pipeline over a stream in which prints come into view,
//                       drift, and leave (one at a time, two at a time, none)
//   BM_NaivePipeline    the same stream through the plain method: 1,000 ORB features a
//                       frame, brute-force 2-nearest matching against every target's
//                       own descriptors in turn, the ratio test and RANSAC, every frame
//   BM_RecogniserFrame  one whole-frame recognition of ours (what the pipeline runs
//                       on a few frames only)
//
// Before the timings the program prints, per condition of the synthetic frames, how
// many prints each method recognises and how many false targets it reports, and how
// well the pipeline's statuses follow the stream (--no-table leaves that out).

#include "engine/ar/vision/Grey.h"
#include "engine/ar/vision/VisionPipeline.h"
#include "tests/support/VisionCases.h"

#include "bench/TableMain.h"

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>

using namespace engine::ar;
using namespace engine::ar::vision;

namespace {

constexpr int kTargets = 20;

struct Shown {
    FrameImage image;
    std::vector<int> targets;
};

struct Workload {
    std::vector<FrameImage> pictures;
    std::vector<TargetModel> models;
    std::vector<Shown> stream;

    Workload() {
        cv::setNumThreads(1);
        for (int i = 0; i < kTargets; ++i) {
            pictures.push_back(
                test::makeTargetPicture(uint32_t(500 + i), 512, 512, "T" + std::to_string(i)));
            models.push_back(describeTarget("t" + std::to_string(i), pictures.back().view()));
        }
        // Eight scenes of 40 frames (30 a second): the room alone for a few frames, then
        // one or two prints that drift across the view, and the next scene. The frames
        // are kept grey, as the pipeline turns them first (to hold the stream in memory).
        test::FrameMaker maker(pictures);
        engine::Random rng(99);
        for (int scene = 0; scene < 8; ++scene) {
            int count = scene % 3 == 2 ? 2 : 1;
            std::vector<test::Placement> from, to;
            for (int k = 0; k < count; ++k) {
                int target = (scene * 3 + k * 7) % kTargets;
                auto a = maker.randomPlacement(rng, target, 0.12, count == 2 ? 0.22 : 0.4, 45);
                if (count == 2)
                    a.cx = k == 0 ? 0.3 : 0.7;
                auto b = a;
                b.cx += 0.03;
                b.turn += 4;
                b.tilt = std::min(50.0, b.tilt + 5);
                from.push_back(a);
                to.push_back(b);
            }
            for (int i = 0; i < 40; ++i) {
                std::vector<test::Placement> now;
                if (i >= 6)
                    for (size_t k = 0; k < from.size(); ++k) {
                        double s = (i - 6) / 33.0;
                        auto p = from[k];
                        p.cx += (to[k].cx - p.cx) * s;
                        p.turn += (to[k].turn - p.turn) * s;
                        p.tilt += (to[k].tilt - p.tilt) * s;
                        now.push_back(p);
                    }
                auto f = maker.make(now, {.noise = 3}, uint32_t(scene));
                cv::Mat grey;
                toGrey(f.image.view(), grey);
                FrameImage g{grey.cols, grey.rows, 1,
                             std::vector<uint8_t>(grey.data, grey.data + grey.total())};
                stream.push_back({std::move(g), f.targets});
            }
        }
    }
};

const Workload& workload() {
    static const Workload w;
    return w;
}

// The plain method, for comparison.
class NaivePipeline {
public:
    explicit NaivePipeline(const std::vector<FrameImage>& pictures)
        : orb_(cv::ORB::create(1000)), matcher_(cv::NORM_HAMMING) {
        for (auto& p : pictures) {
            cv::Mat grey;
            toGrey(p.view(), grey);
            Target t;
            t.w = float(p.width);
            t.h = float(p.height);
            orb_->detectAndCompute(grey, cv::noArray(), t.keys, t.descriptors);
            targets_.push_back(std::move(t));
        }
    }

    struct Found {
        int target;
        Quad corners;
    };
    std::vector<Found> detect(const cv::Mat& grey) {
        std::vector<Found> out;
        std::vector<cv::KeyPoint> keys;
        cv::Mat desc;
        orb_->detectAndCompute(grey, cv::noArray(), keys, desc);
        if (desc.empty())
            return out;
        for (size_t t = 0; t < targets_.size(); ++t) {
            std::vector<std::vector<cv::DMatch>> knn;
            matcher_.knnMatch(desc, targets_[t].descriptors, knn, 2);
            std::vector<Point> from, to;
            for (auto& m : knn)
                if (m.size() == 2 && m[0].distance < 0.75f * m[1].distance) {
                    auto& k = targets_[t].keys[size_t(m[0].trainIdx)].pt;
                    from.push_back({k.x, k.y});
                    to.push_back(
                        {keys[size_t(m[0].queryIdx)].pt.x, keys[size_t(m[0].queryIdx)].pt.y});
                }
            if (from.size() < 10)
                continue;
            Homography h;
            std::vector<unsigned char> inliers;
            if (!fitHomography(from, to, 5.0, h, inliers))
                continue;
            if (std::count(inliers.begin(), inliers.end(), 1) < 15)
                continue;
            Quad q = cornersOf(h, targets_[t].w, targets_[t].h);
            if (plausibleQuad(q, grey.cols, grey.rows))
                out.push_back({int(t), q});
        }
        return out;
    }

private:
    struct Target {
        std::vector<cv::KeyPoint> keys;
        cv::Mat descriptors;
        float w = 0, h = 0;
    };
    cv::Ptr<cv::ORB> orb_;
    cv::BFMatcher matcher_;
    std::vector<Target> targets_;
};

void BM_CameraPipeline(benchmark::State& state) {
    const Workload& w = workload();
    VisionPipeline pipeline;
    pipeline.setTargets(w.models);
    size_t i = 0;
    long frames = 0;
    for (auto _ : state) {
        const Shown& f = w.stream[i % w.stream.size()];
        pipeline.process(f.image.view(), double(frames) / 30);
        benchmark::DoNotOptimize(pipeline.states().data());
        ++i;
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["recognitions"] = double(pipeline.recogniserRuns()) / double(frames);
}
BENCHMARK(BM_CameraPipeline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Whole-frame recognition of the stream's frames, one an iteration.
template <class Detector> size_t recogniseEachFrame(benchmark::State& state, Detector& detector) {
    const Workload& w = workload();
    size_t i = 0;
    for (auto _ : state) {
        cv::Mat grey;
        toGrey(w.stream[i++ % w.stream.size()].image.view(), grey);
        auto found = detector.detect(grey);
        benchmark::DoNotOptimize(found.data());
    }
    return i;
}

void BM_NaivePipeline(benchmark::State& state) {
    NaivePipeline naive(workload().pictures);
    size_t frames = recogniseEachFrame(state, naive);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NaivePipeline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RecogniserFrame(benchmark::State& state) {
    Recogniser recogniser;
    recogniser.setTargets(test::pointersTo(workload().models));
    recogniseEachFrame(state, recogniser);
}
BENCHMARK(BM_RecogniserFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Recognition of still frames, condition by condition, by both methods.
void printRecognition() {
    const Workload& w = workload();
    Recogniser recogniser;
    recogniser.setTargets(test::pointersTo(w.models));
    NaivePipeline naive(w.pictures);
    test::FrameMaker maker(w.pictures);
    constexpr int kFrames = 40;
    std::printf("Recognition of %d synthetic frames a condition, %d targets, whole-frame "
                "recognition on each (ours | naive):\n",
                kFrames, kTargets);
    std::printf("  %-12s %14s %6s %9s %6s | %14s %6s %6s\n", "condition", "recognised", "false",
                "misplaced", "fps", "recognised", "false", "fps");
    using Clock = std::chrono::steady_clock;
    auto row = [](const char* name, const test::Score& a, double secondsA, const test::Score& b,
                  double secondsB) {
        std::printf("  %-12s %5d/%-3d %5.1f%% %6d %9d %6.0f | %5d/%-3d %5.1f%% %6d %6.1f\n", name,
                    a.recognised, a.expected, 100 * a.rate(), a.falseTargets, a.misplaced,
                    a.frames / secondsA, b.recognised, b.expected, 100 * b.rate(), b.falseTargets,
                    b.frames / secondsB);
    };
    test::Score ours, plain;
    double oursTime = 0, plainTime = 0;
    for (const auto& c : test::visionCases()) {
        test::Score a, b;
        double ta = 0, tb = 0;
        for (int i = 0; i < kFrames; ++i) {
            auto frame = test::caseFrame(maker, c, i, kTargets);
            auto t0 = Clock::now();
            a.add(test::scoreRecogniser(recogniser, frame));
            auto t1 = Clock::now();
            cv::Mat grey;
            toGrey(frame.image.view(), grey);
            auto naiveFound = naive.detect(grey);
            tb += std::chrono::duration<double>(Clock::now() - t1).count();
            ta += std::chrono::duration<double>(t1 - t0).count();
            std::vector<int> t;
            std::vector<Quad> q;
            for (auto& d : naiveFound) {
                t.push_back(d.target);
                q.push_back(d.corners);
            }
            b.add(test::scoreFrame(frame, t, q));
        }
        row(c.name.c_str(), a, ta, b, tb);
        ours.add(a);
        plain.add(b);
        oursTime += ta;
        plainTime += tb;
    }
    row("all", ours, oursTime, plain, plainTime);

    // The stream: frames on which a shown print was reported found, and found targets
    // that were not shown (extended tracking just after a print left counts as neither).
    VisionPipeline pipeline;
    pipeline.setTargets(w.models);
    int shown = 0, found = 0, wrong = 0;
    for (size_t i = 0; i < w.stream.size(); ++i) {
        pipeline.process(w.stream[i].image.view(), double(i) / 30);
        for (int t = 0; t < kTargets; ++t) {
            auto s = pipeline.states()[size_t(t)].status;
            bool isShown = std::count(w.stream[i].targets.begin(), w.stream[i].targets.end(), t);
            shown += isShown;
            found += isShown && isFound(s);
            wrong += !isShown && (s == TrackableStatus::Detected || s == TrackableStatus::Tracked);
        }
    }
    std::printf("Stream of %zu frames: shown prints reported found on %d of %d frames (%.1f%%), "
                "%d false found reports; the recogniser ran on %ld frames\n\n",
                w.stream.size(), found, shown, 100.0 * found / shown, wrong,
                pipeline.recogniserRuns());
}

} // namespace

int main(int argc, char** argv) {
    return bench::tableThenTimings(argc, argv, printRecognition);
}
