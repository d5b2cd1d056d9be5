/*
 * Turns each named condition into repeatable frames and counts how well a recogniser does on them.
 * A case's name and a frame index give one seed, which drives the choice of targets, their
 * placement and the background. The finished frame carries its own truth, against which detections
 * are matched by target index and then by corners. Scores are plain counts, so those of many
 * frames can be added before a rate is taken.
 */
#include "tests/support/VisionCases.h"

#include "engine/ar/vision/Grey.h"

#include <opencv2/core.hpp>

#include <cmath>

namespace test {

const std::vector<VisionCase>& visionCases() {
    static const std::vector<VisionCase> cases = [] {
        std::vector<VisionCase> c;
        c.push_back({.name = "plain"});
        c.push_back({.name = "blur", .conditions = {.blur = 1.5}});
        c.push_back({.name = "noise", .conditions = {.noise = 10}});
        c.push_back({.name = "dark", .conditions = {.gain = 0.4, .offset = 5}});
        c.push_back({.name = "bright", .conditions = {.gain = 1.3, .offset = 40}});
        // maxTilt stays at its default 50, so these prints lean 40 to 50 degrees.
        c.push_back({.name = "steep tilt", .minArea = 0.15, .minTilt = 40});
        c.push_back({.name = "small", .maxArea = 0.15});
        c.push_back({.name = "large", .minArea = 0.45});
        c.push_back({.name = "two targets", .targets = 2, .minArea = 0.1, .maxArea = 0.25});
        // Nothing is expected here, so rate() stays 1.0 and only falseTargets can show a mistake.
        c.push_back({.name = "no target", .targets = 0});
        return c;
    }();
    return cases;
}

SyntheticFrame caseFrame(const FrameMaker& maker, const VisionCase& c, int index, int targetCount) {
    // The name fills the digits above the last three, so indexes below 1000 don't run into another
    // hash's seeds. Renaming a case changes its frames, as may another standard library's
    // std::hash.
    uint32_t seed = uint32_t(std::hash<std::string>{}(c.name) % 100000) * 1000 + uint32_t(index);
    engine::Random rng(seed);
    std::vector<Placement> placements;
    int first = rng.range(0, targetCount);
    for (int k = 0; k < c.targets; ++k) {
        // The first print takes `first` itself; the second steps on and wraps: with 5 targets,
        // first 3 and step 4 give 2.
        int target = (first + k * (1 + rng.range(0, targetCount - 1))) % targetCount;
        Placement p =
            maker.randomPlacement(rng, target, c.minArea, c.maxArea, c.maxTilt - c.minTilt);
        p.tilt += c.minTilt;
        if (c.targets == 2) {
            // Side by side, each in its half of the frame.
            p.cx = k == 0 ? 0.28 : 0.72;
            p.cy = 0.5;
        }
        placements.push_back(p);
    }
    return maker.make(placements, c.conditions, seed);
}

void Score::add(const Score& o) {
    frames += o.frames;
    expected += o.expected;
    recognised += o.recognised;
    misplaced += o.misplaced;
    falseTargets += o.falseTargets;
}

Score scoreFrame(const SyntheticFrame& truth, const std::vector<int>& targets,
                 const std::vector<Quad>& corners) {
    Score s;
    s.frames = 1;
    s.expected = int(truth.targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        size_t at = 0;
        while (at < truth.targets.size() && truth.targets[at] != targets[i])
            ++at;
        if (at == truth.targets.size()) {
            ++s.falseTargets;
            continue;
        }
        // Found where it is: corners within 8 % of the print's diagonal.
        const Quad& t = truth.corners[at];
        // Corners 300 by 400 pixels apart give a diagonal of 500, so the worst corner may be 40
        // pixels off. Corners are compared index by index, so both quads need the same order.
        double diagonal = std::hypot(t[2][0] - t[0][0], t[2][1] - t[0][1]);
        double worst = 0;
        for (int k = 0; k < 4; ++k)
            worst = std::max(
                worst, double(std::hypot(corners[i][k][0] - t[k][0], corners[i][k][1] - t[k][1])));
        if (worst <= 0.08 * diagonal)
            ++s.recognised;
        else
            ++s.misplaced;
    }
    return s;
}

Score scoreRecogniser(engine::ar::vision::Recogniser& recogniser, const SyntheticFrame& frame) {
    cv::Mat grey;
    engine::ar::vision::toGrey(frame.image.view(), grey);
    std::vector<int> found;
    std::vector<Quad> corners;
    for (auto& d : recogniser.detect(grey)) {
        found.push_back(d.target);
        corners.push_back(d.corners);
    }
    return scoreFrame(frame, found, corners);
}

// The pointers reach into `models`, which must outlive them and not reallocate.
std::vector<const engine::ar::vision::TargetModel*>
pointersTo(const std::vector<engine::ar::vision::TargetModel>& models) {
    std::vector<const engine::ar::vision::TargetModel*> out;
    for (auto& m : models)
        out.push_back(&m);
    return out;
}

} // namespace test
