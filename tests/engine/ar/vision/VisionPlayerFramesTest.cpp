// Recognition of the demo's prints as a player holds the tablet (tests/support/
// PlayerFrames, made apart from the frames the recogniser was tuned on): each condition
// must reach its rate within three frames of the print coming into view, and no
// condition may show a target that is not there.

#include "engine/ar/vision/VisionPipeline.h"
#include "engine/core/Random.h"
#include "tests/support/PlayerFrames.h"
#include "tests/support/VisionCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine::ar;
using namespace engine::ar::vision;

namespace {

struct Case {
    const char* name;
    int width, height;
    // The side is drawn between the first two on a logarithmic scale; all four are 0 in the row
    // that shows no print.
    double minSide, maxSide, minTilt, maxTilt;
    test::Look look;
    double covered;
    int shown; // prints in each sample: 0 or 1
    // The fewest of the kSamples samples in which the print must be recognised.
    int mustFind;
};

constexpr int kSamples = 12;

TEST(VisionPlayerFrames, EachConditionReachesItsRateWithNoFalseTarget) {
    std::vector<std::string> names;
    auto prints = test::demoTargetPictures(&names);
    ASSERT_EQ(prints.size(), 20u);
    std::vector<TargetModel> models;
    // Models keep the order of the prints, so an index into the pipeline's states and a shot's
    // target number mean the same print.
    for (size_t i = 0; i < prints.size(); ++i)
        models.push_back(describeTarget(
            names[i], {prints[i].cols, prints[i].rows, 3, prints[i].step[0], prints[i].data}));
    test::PlayerFrames frames(prints, test::decoyPictures(6));
    // clang-format off
    const Case cases[] = {
        {"640x480", 640, 480, 80, 400, 0, 40, {}, 0, 1, 12},
        {"1280x720", 1280, 720, 80, 400, 0, 40, {}, 0, 1, 11},
        {"1920x1080", 1920, 1080, 80, 400, 0, 40, {}, 0, 1, 11},
        {"leaning 50-60", 640, 480, 120, 300, 50, 60, {}, 0, 1, 10},
        {"smeared 10 px", 640, 480, 100, 300, 0, 40, {.motionBlur = 10}, 0, 1, 10},
        {"40% covered", 640, 480, 120, 300, 0, 40, {}, 0.4, 1, 9},
        {"dim, JPEG, decoys", 640, 480, 100, 300, 0, 40, {.dim = true, .jpeg = 40, .decoys = 3}, 0, 1, 10},
        {"no print, decoys", 1280, 720, 0, 0, 0, 0, {.decoys = 4}, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int found = 0, falseTargets = 0;
        for (int s = 0; s < kSamples; ++s) {
            // The seed depends on sample and width alone, so cases of one width that show a print
            // get the same prints at the same relative sizes and can be compared. Sample 1 at
            // width 640 seeds with 77 + 104729 + 640 = 105446.
            engine::Random rng(uint64_t(77 + s * 104729 + c.width));
            std::vector<test::Shot> shots;
            if (c.shown) {
                const double share = double(rng.below(1000)) / 999.0;
                // Equal steps of share multiply the side by equal factors, so large sizes do not
                // crowd out small ones: from 80 to 400, a share of 0.5 gives about 179, not 240.
                // The row without a print must not get here, as its sides would give 0 / 0.
                double side = c.minSide * std::pow(c.maxSide / c.minSide, share);
                const int target = int(rng.below(prints.size()));
                const auto seed = uint32_t(rng.bits());
                shots.push_back(
                    frames.randomShot(seed, c.width, c.height, target, side, c.minTilt, c.maxTilt));
                shots.back().covered = c.covered;
            }
            // A new pipeline for each sample: a print followed in the last one must not count as
            // found in this one.
            VisionPipeline pipeline;
            pipeline.setTargets(models);
            bool seen = false;
            for (int f = 0; f < 3; ++f) {
                test::Look look = c.look;
                look.blurAngle = double(rng.below(180));
                auto frame = frames.make(c.width, c.height, shots, look, uint32_t(900 + s * 3 + f));
                pipeline.process(frame.image.view(), f / 30.0);
                std::vector<int> targets;
                std::vector<Quad> corners;
                for (size_t t = 0; t < pipeline.states().size(); ++t)
                    if (isFound(pipeline.states()[t].status)) {
                        targets.push_back(int(t));
                        corners.push_back(pipeline.states()[t].pose.corners);
                    }
                auto score = test::scoreFrame(frame, targets, corners);
                // One recognised frame of three is enough for the sample, while false targets add
                // up over all 36 frames of a case.
                seen = seen || score.recognised > 0;
                falseTargets += score.falseTargets;
            }
            found += seen;
        }
        EXPECT_EQ(falseTargets, 0);
        EXPECT_GE(found, c.mustFind) << found << " of " << kSamples;
    }
}

} // namespace
