// Recognition of targets in whole frames, and following them over a stream of frames.

#include "engine/ar/vision/DescriptorIndex.h"
#include "engine/ar/vision/Grey.h"
#include "engine/ar/vision/VisionPipeline.h"
#include "engine/core/Random.h"
#include "tests/support/VisionCases.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cstring>

using namespace engine::ar;
using namespace engine::ar::vision;

namespace {

// Also handed to caseFrame() as the number of targets to draw from, so it has to match the
// pictures the frame maker holds.
constexpr int kTargets = 8;

// Makes the prints and their models in step: models[i] describes pictures[i]. Placements,
// detections and pipeline states refer to targets by this same index, so the two lists must keep
// their order.
struct Targets {
    std::vector<FrameImage> pictures;
    std::vector<TargetModel> models;
    Targets() {
        for (int i = 0; i < kTargets; ++i) {
            // Prints of both orientations and proportions.
            int w = i % 3 == 0 ? 512 : 600, h = i % 3 == 1 ? 420 : 512;
            // Sizes repeat every three targets: 512 by 512 for target 0, 600 by 420 for 1 and 600
            // by 512 for 2. Each has its own seed and label, so the prints differ.
            pictures.push_back(
                test::makeTargetPicture(uint32_t(100 + i), w, h, "T" + std::to_string(i)));
            models.push_back(describeTarget("t" + std::to_string(i), pictures.back().view()));
        }
    }
};

const Targets& targets() {
    // Built on first use and then shared by the tests, so the prints are described once per run.
    // It is const so that no test can change what another one sees.
    static const Targets t;
    return t;
}

// Every condition: the frames' targets are found where they are, and nothing else is.
TEST(VisionRecognition, FindsTheRightTargetsUnderEachCondition) {
    const Targets& t = targets();
    Recogniser recogniser;
    // The recogniser is given pointers to the models, which stay valid because the shared set
    // lives until the program ends.
    recogniser.setTargets(test::pointersTo(t.models));
    test::FrameMaker maker(t.pictures);
    constexpr int kFrames = 10;
    test::Score all;
    for (const auto& c : test::visionCases()) {
        test::Score score;
        for (int i = 0; i < kFrames; ++i)
            score.add(test::scoreRecogniser(recogniser, test::caseFrame(maker, c, i, kTargets)));
        // The limits are uneven on purpose of the check: no false target is accepted, one
        // misplaced print is, and some may be missed. With 20 prints expected under a condition,
        // at least 17 must be recognised.
        EXPECT_EQ(score.falseTargets, 0) << c.name;
        EXPECT_LE(score.misplaced, 1) << c.name;
        EXPECT_GE(score.rate(), 0.85)
            << c.name << ": " << score.recognised << " of " << score.expected;
        all.add(score);
    }
    // Stricter than the limit for a single condition, so a few hard conditions may fall to 0.85
    // but not all of them.
    EXPECT_GE(all.rate(), 0.95) << all.recognised << " of " << all.expected;
}

TEST(VisionRecognition, AFeaturelessPictureHasNoPointsAndIsNeverFound) {
    FrameImage blank{64, 64, 1, std::vector<uint8_t>(64 * 64, 128)};
    TargetModel weak = describeTarget("blank", blank.view());
    EXPECT_EQ(weak.size(), 0u);
    // The counterpart of the blank picture: an ordinary print has to lie above the threshold for
    // weak targets.
    EXPECT_GT(targets().models[0].size(), kWeakTargetFeatures);

    // The empty model comes first deliberately for the index check: the print must be reported as
    // target 1, so a model without features still keeps its place in the numbering.
    std::vector<TargetModel> models = {weak, targets().models[0]};
    Recogniser recogniser;
    recogniser.setTargets(test::pointersTo(models));
    test::FrameMaker maker({blank, targets().pictures[0]});
    auto frame = maker.make({{.target = 1, .area = 0.3}}, {}, 1);
    cv::Mat grey;
    // detect() is called directly here and works on a grey image, so the conversion is done by
    // hand.
    toGrey(frame.image.view(), grey);
    auto found = recogniser.detect(grey);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].target, 1);
}

TEST(VisionGeometry, OnlyConvexUnmirroredPrintsOfASaneSizeArePlausible) {
    struct Case {
        const char* what;
        Quad q;
        bool plausible;
    };
    // Corners run from the top left clockwise as seen in the image, where y points down. The
    // mirrored case lists the square's corners the other way round. In the one that is not convex,
    // (150, 150) lies inside the diagonal from (300, 100) to (100, 300). The sliver is 400 by 4,
    // so its 1600 square pixels far exceed the speck's 100, and it is its thinness that must rule
    // it out. The last quad has about 117 times the area of the frame.
    const Case cases[] = {
        {"a square", {{{100, 100}, {300, 100}, {300, 300}, {100, 300}}}, true},
        {"a tilted print", {{{100, 120}, {300, 100}, {280, 300}, {120, 280}}}, true},
        {"mirrored", {{{100, 100}, {100, 300}, {300, 300}, {300, 100}}}, false},
        {"crossed", {{{100, 100}, {300, 300}, {300, 100}, {100, 300}}}, false},
        {"not convex", {{{100, 100}, {300, 100}, {150, 150}, {100, 300}}}, false},
        {"a speck", {{{100, 100}, {110, 100}, {110, 110}, {100, 110}}}, false},
        {"a sliver", {{{100, 100}, {500, 100}, {500, 104}, {100, 104}}}, false},
        {"far bigger than the frame",
         {{{-3000, -3000}, {3000, -3000}, {3000, 3000}, {-3000, 3000}}},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plausibleQuad(c.q, 640, 480), c.plausible) << c.what;
}

// A print comes into view, is held, is partly covered, and leaves.
TEST(VisionPipelineStatuses, TrackedExtendedThenLost) {
    const Targets& t = targets();
    VisionPipeline pipeline;
    pipeline.setTargets(t.models);
    test::FrameMaker maker(t.pictures);
    const double dt = 1.0 / 30;
    std::vector<TrackableStatus> seen;
    std::vector<bool> otherFound;
    int frame = 0;
    auto show = [&](const std::vector<test::Placement>& placements, const test::Conditions& c) {
        auto f = maker.make(placements, c, 7); // one background: a camera held still
        pipeline.process(f.image.view(), frame++ * dt);
        TrackableStatus s = pipeline.states()[2].status;
        if (seen.empty() || seen.back() != s)
            seen.push_back(s);
        bool others = false;
        for (size_t i = 0; i < pipeline.states().size(); ++i)
            others |= i != 2 && isFound(pipeline.states()[i].status);
        otherFound.push_back(others);
    };
    for (int i = 0; i < 3; ++i)
        show({}, {});
    // Held with a slight drift, then a hand covers a third of it.
    for (int i = 0; i < 20; ++i)
        show(
            {{.target = 2, .area = 0.3, .tilt = 20, .turn = 5.0 + i * 0.4, .cx = 0.45 + i * 0.004}},
            {});
    for (int i = 0; i < 10; ++i)
        show({{.target = 2, .area = 0.3, .tilt = 20, .turn = 13, .cx = 0.53}}, {.occlusion = 0.33});
    long runsWhileHeld = pipeline.recogniserRuns();
    // Gone: the view is empty for a second.
    for (int i = 0; i < 30; ++i)
        show({}, {});

    EXPECT_EQ(seen, (std::vector<TrackableStatus>{TrackableStatus::NoPose, TrackableStatus::Tracked,
                                                  TrackableStatus::ExtendedTracked,
                                                  TrackableStatus::NoPose}));
    EXPECT_EQ(std::count(otherFound.begin(), otherFound.end(), true), 0);
    // The recogniser did not run on every frame the print was followed.
    EXPECT_LT(runsWhileHeld, 3 + 30 / 2);
    EXPECT_FALSE(pipeline.states()[2].pose.valid);
}

// Also for a frame larger than the one the pipeline looks at.
TEST(VisionPipelineStatuses, PoseCornersAreInTheImageFilesAndTheFramesPixels) {
    const Targets& t = targets();
    for (int width : {640, 1280}) {
        SCOPED_TRACE(width);
        VisionPipeline pipeline;
        pipeline.setTargets(t.models);
        test::FrameMaker maker(t.pictures, width, width * 3 / 4);
        auto f = maker.make({{.target = 1, .area = 0.35, .tilt = 30, .turn = 10}}, {}, 3);
        pipeline.process(f.image.view(), 0);
        const TargetState& s = pipeline.states()[1];
        ASSERT_EQ(s.status, TrackableStatus::Tracked);
        ASSERT_TRUE(s.pose.valid);
        EXPECT_EQ(s.pose.frameWidth, width);
        float tolerance = 6.0f * float(width) / 640;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(s.pose.corners[k][0], f.corners[0][k][0], tolerance) << k;
            EXPECT_NEAR(s.pose.corners[k][1], f.corners[0][k][1], tolerance) << k;
        }
        // The homography takes the picture's own far corner to the frame.
        Point far =
            apply(s.pose.homography, {float(t.pictures[1].width), float(t.pictures[1].height)});
        EXPECT_NEAR(far[0], f.corners[0][2][0], tolerance);
        EXPECT_NEAR(far[1], f.corners[0][2][1], tolerance);

        pipeline.loseAll();
        EXPECT_EQ(pipeline.states()[1].status, TrackableStatus::NoPose);
    }
}

} // namespace

namespace {

// Rows a few bits from a query are found; the second nearest is of another target.
TEST(VisionDescriptorIndex, NearestRowsAndTheNearestOfAnotherGroup) {
    engine::Random rng(3);
    std::vector<uint8_t> rows(200 * 32);
    for (auto& b : rows)
        b = uint8_t(rng.bits());
    std::vector<int> group(200);
    for (int r = 0; r < 200; ++r)
        group[size_t(r)] = r / 50;
    // Row 7 (group 0) has a near twin, row 8 of the same group, and a farther one in
    // group 3, row 160.
    auto flip = [&](int row, int from, int bits) {
        std::memcpy(&rows[size_t(row) * 32], &rows[size_t(from) * 32], 32);
        for (int i = 0; i < bits; ++i)
            rows[size_t(row) * 32 + size_t(i * 5 % 32)] ^= uint8_t(1u << (i % 8));
    };
    flip(8, 7, 2);
    flip(160, 7, 6);
    DescriptorIndex index;
    index.build(rows.data(), 200);
    std::vector<uint8_t> query(rows.begin() + 7 * 32, rows.begin() + 8 * 32);
    query[0] ^= 1;

    auto any = index.nearest(query.data());
    EXPECT_EQ(any.best, 7);
    EXPECT_EQ(any.bestDistance, 1);
    EXPECT_EQ(any.second, 8);
    auto other = index.nearest(query.data(), &group);
    EXPECT_EQ(other.best, 7);
    EXPECT_EQ(other.second, 160);
    EXPECT_EQ(index.nearest(query.data(), &group).best, 7); // the same on every query

    DescriptorIndex empty;
    empty.build(nullptr, 0);
    EXPECT_EQ(empty.nearest(query.data()).best, -1);

    // A point that thousands of rows share (a crowded bucket in every table) matches
    // nothing, and the other rows are still found.
    std::vector<uint8_t> crowded = rows;
    crowded.resize(size_t(5200) * 32);
    for (size_t r = 200; r < 5200; ++r)
        std::memcpy(&crowded[r * 32], &rows[0], 32);
    DescriptorIndex many;
    many.build(crowded.data(), 5200);
    EXPECT_EQ(many.nearest(rows.data()).best, -1);
    EXPECT_EQ(many.nearest(query.data()).best, 7);
}

} // namespace

namespace {

// The population-count instruction and the portable count give the same neighbours,
// in an index of 20 targets' size and in one of 500 (longer keys, more tables), which
// still finds rows a few bits from the query.
TEST(VisionDescriptorIndex, TheInstructionAndThePortableCountAnswerTheSame) {
    for (size_t rows : {size_t(15000), size_t(300000)}) {
        SCOPED_TRACE(rows);
        engine::Random rng{uint64_t(rows)};
        std::vector<uint8_t> data(rows * 32);
        for (auto& b : data)
            b = uint8_t(rng.bits());
        std::vector<int> group(rows);
        for (size_t r = 0; r < rows; ++r)
            group[r] = int(r / 700);
        DescriptorIndex index;
        index.build(data.data(), rows);
        int near = 0;
        for (int q = 0; q < 300; ++q) {
            size_t row = size_t(rng.below(rows));
            std::vector<uint8_t> query(data.begin() + long(row * 32),
                                       data.begin() + long(row * 32 + 32));
            for (int flip = 0; flip < 6; ++flip) {
                const auto bit = rng.below(8);
                query[rng.below(32)] ^= uint8_t(1u << bit);
            }
            auto fast = index.nearest(query.data(), &group);
            auto portable = index.nearest(query.data(), &group, true);
            ASSERT_EQ(fast.best, portable.best);
            ASSERT_EQ(fast.second, portable.second);
            ASSERT_EQ(fast.bestDistance, portable.bestDistance);
            ASSERT_EQ(fast.secondDistance, portable.secondDistance);
            near += fast.best == int(row);
        }
        EXPECT_GE(near, 290);
    }
#if defined(__x86_64__)
    EXPECT_TRUE(DescriptorIndex::usesPopcountInstruction());
#endif
}

} // namespace
