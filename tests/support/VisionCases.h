#pragma once
// The conditions the camera's recognition is measured under, shared by the vision
// tests and the camera benchmark: for each, a frame maker's recipe and whether the
// recogniser got a frame right.

#include "engine/ar/vision/Recogniser.h"
#include "tests/support/SyntheticFrames.h"

#include <string>
#include <vector>

namespace test {

struct VisionCase {
    std::string name;
    int targets = 1; // in each frame: 0, 1 or 2
    double minArea = 0.1, maxArea = 0.6;
    double maxTilt = 50;
    double minTilt = 0;
    Conditions conditions = {};
};

// plain, blur, noise, dark, bright, steep tilt, small, large, two targets, no target.
const std::vector<VisionCase>& visionCases();

// Frame `index` of a case (seeded by the case and the index), over `targetCount`
// targets.
SyntheticFrame caseFrame(const FrameMaker& maker, const VisionCase& c, int index, int targetCount);

struct Score {
    int frames = 0;
    int expected = 0;     // targets shown
    int recognised = 0;   // shown and found where they are
    int misplaced = 0;    // shown, found, but the corners are off
    int falseTargets = 0; // found but not shown
    void add(const Score& o);
    double rate() const { return expected ? double(recognised) / expected : 1.0; }
};

// Compares what was found (target index and corners in frame pixels) with the truth.
Score scoreFrame(const SyntheticFrame& truth, const std::vector<int>& targets,
                 const std::vector<Quad>& corners);
// Runs the recogniser on the frame and scores what it found.
Score scoreRecogniser(engine::ar::vision::Recogniser& recogniser, const SyntheticFrame& frame);

std::vector<const engine::ar::vision::TargetModel*>
pointersTo(const std::vector<engine::ar::vision::TargetModel>& models);

} // namespace test
