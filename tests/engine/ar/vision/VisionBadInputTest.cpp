// Pictures the vision code must refuse or skip without stopping: target pictures of
// extreme proportions, frames too thin to look at, and a stream whose frame size
// changes while a target is tracked.

#include "engine/ar/TargetRating.h"
#include "engine/ar/vision/VisionPipeline.h"
#include "tests/support/SyntheticFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace engine::ar;
using namespace engine::ar::vision;

namespace {

FrameImage plain(int w, int h, int channels = 1) {
    FrameImage f{w, h, channels, std::vector<uint8_t>(size_t(w) * size_t(h) * size_t(channels))};
    for (size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] = uint8_t(i * 37 % 251); // some texture, so that nothing is skipped as blank
    return f;
}

struct Folder {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("roomquest-vision-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(root); }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

TEST(VisionBadInput, TargetPicturesTooNarrowToRecogniseAreRefusedByName) {
    Folder folder;
    std::vector<RatedImage> images;
    for (auto [w, h] : {std::pair{480, 1}, {700, 1}, {2000, 3}, {1, 5000}, {480, 39}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        FrameImage picture = plain(w, h);
        TargetModel model = describeTarget("thin", picture.view());
        EXPECT_EQ(model.size(), 0u);

        std::string file =
            (folder.root / (std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        ASSERT_TRUE(test::writePicture(picture, file));
        std::string error;
        EXPECT_FALSE(describeTargetFile("thin", file, model, error));
        EXPECT_NE(error.find("too narrow to recognise"), std::string::npos) << error;
        images.push_back({"thin", file});
    }
    // The rating names each picture and the reason.
    for (auto& r : rateTargets(images)) {
        EXPECT_NE(r.error.find(r.file), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("too narrow to recognise"), std::string::npos) << r.error;
    }
    // Narrow but within the limit: described.
    EXPECT_GT(describeTarget("wide", test::makeTargetPicture(4, 480, 48).view()).size(), 0u);
}

struct Stream {
    FrameImage target = test::makeTargetPicture(21, 512, 512);
    VisionPipeline pipeline;
    double time = 0;
    Stream() { pipeline.setTargets({describeTarget("a", target.view())}); }
    // A frame of the given size with the target in the middle; what process() said.
    bool show(int w, int h, std::string* problem = nullptr) {
        test::FrameMaker maker({target}, w, h);
        auto f = maker.make({{.target = 0, .area = 0.3}}, {}, 2);
        return pipeline.process(f.image.view(), time += 1.0 / 30, problem);
    }
    TrackableStatus status() const { return pipeline.states()[0].status; }
};

TEST(VisionBadInput, AFrameOfAnotherSizeRestartsTrackingAndKeepsTheTarget) {
    Stream s;
    ASSERT_TRUE(s.show(640, 480));
    ASSERT_TRUE(s.show(640, 480));
    ASSERT_EQ(s.status(), TrackableStatus::Tracked);
    // Smaller, larger, and back: the target is found again in each, and stays tracked.
    for (auto [w, h] : {std::pair{320, 240}, {800, 600}, {640, 480}}) {
        EXPECT_TRUE(s.show(w, h));
        EXPECT_EQ(s.status(), TrackableStatus::Tracked) << w;
        EXPECT_EQ(s.pipeline.states()[0].pose.frameWidth, w);
    }
}

TEST(VisionBadInput, FramesTooThinToLookAtAreSkippedAsAnEmptyView) {
    Stream s;
    ASSERT_TRUE(s.show(640, 480));
    ASSERT_TRUE(s.show(640, 480));
    for (auto [w, h] : {std::pair{5000, 1}, {1, 5000}, {4000, 40}, {40, 40}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        FrameImage thin = plain(w, h, 3);
        std::string problem;
        EXPECT_FALSE(s.pipeline.process(thin.view(), s.time += 1.0 / 30, &problem));
        EXPECT_NE(problem.find("too small to look at"), std::string::npos) << problem;
        EXPECT_NE(problem.find(std::to_string(w) + " x " + std::to_string(h)), std::string::npos);
        // Nothing is followed through a skipped frame.
        EXPECT_EQ(s.status(), TrackableStatus::ExtendedTracked);
    }
    EXPECT_TRUE(s.show(640, 480));
    EXPECT_EQ(s.status(), TrackableStatus::Tracked);
}

} // namespace
