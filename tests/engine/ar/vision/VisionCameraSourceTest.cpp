// The camera source in a world: pictures from a folder or a video on the world's
// clock, statuses and poses reaching the image-target components, and what goes
// wrong with the inputs and the targets' images.

#include "engine/ar/ArCamera.h"
#include "engine/ar/ArRuntime.h"
#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/ar/ScriptedTrackingSource.h"
#include "engine/ar/vision/CameraTrackingSource.h"
#include "tests/engine/ar/DataSetFolder.h"
#include "tests/support/SyntheticFrames.h"
#include "tests/support/TestWorld.h"

#include <opencv2/videoio.hpp>
#include <sys/stat.h>

using namespace engine;
using namespace engine::ar;
using namespace engine::ar::vision;

namespace {

// Runs a camera source inside a simulated world and checks what reaches the image-target
// components, the log and the initialisation result. A test first writes target images and their
// data set, then a folder or video of frames drawn from those same images, and start() opens that
// feed and activates the set. From there advance() and frames() move the world's clock, and status
// changes land in the journal. writeTargets() has to come first: it fills the pictures that frames
// are drawn from and creates the components that listen. The last tests need less, calling the
// frame input or the feed parser directly.
class CameraSource : public test::TestWorld {
protected:
    test::DataSetFolder files;
    // Indexed by Placement::target, so 0 is a and 1 is b. The frame makers draw from these, not
    // from the image files.
    std::vector<FrameImage> pictures;
    // Status changes in the order they arrive, as "a tracked" or "b no_pose". A target that keeps
    // its status adds nothing.
    std::vector<std::string> journal;
    std::map<std::string, ImageTargetBehaviour*> behaviours;

    ArRuntime& rt() { return runtime(world); }

    // Targets a and b with texture pictures; `broken` names one whose image cannot be
    // decoded, `blank` one of a single colour.
    void writeTargets(const std::string& broken = {}, const std::string& blank = {}) {
        std::string list;
        for (std::string name : {"a", "b"}) {
            // The good picture is kept even when the file written below is broken or blank, so b
            // stays at index 1 and frames can still show it.
            pictures.push_back(test::makeTargetPicture(name == "a" ? 11 : 12, 512, 512));
            std::string file = (files.folder() / "set" / (name + ".png")).string();
            std::filesystem::create_directories(files.folder() / "set");
            if (name == broken)
                files.writePng("set/" + name + ".png", 512, 512); // a header and no pixels
            else if (name == blank)
                test::writePicture({64, 64, 1, std::vector<uint8_t>(64 * 64, 200)}, file);
            else
                test::writePicture(pictures.back(), file);
            // The comma goes in front of the second entry only, which keeps the JSON array valid.
            list += std::string(list.empty() ? "" : ",") + "{\"name\": \"" + name +
                    "\", \"image\": \"set/" + name + ".png\", \"width\": 0.2}";
        }
        files.write("set.json", "{\"targets\": [" + list + "]}");
        for (std::string name : {"a", "b"}) {
            auto* o = world.createObject(name);
            auto* b = o->addComponent<ImageTargetBehaviour>();
            b->targetName = name;
            // The name is captured by value because the loop variable is gone by the time a status
            // changes.
            b->statusChanged.add([this, name](TrackableStatus, TrackableStatus now) {
                journal.push_back(name + " " + statusName(now));
            });
            behaviours[name] = b;
        }
        world.createObject("camera")->addComponent<ArCamera>();
    }

    // The folder of frames: `before` empty frames, then each placement list in turn.
    std::string writeFrames(const std::vector<std::vector<test::Placement>>& frames) {
        // Built without a size, which gives 640 x 480 frames, as the tests' width checks and pixel
        // sums expect.
        test::FrameMaker maker(pictures);
        auto dir = files.root / "frames";
        std::filesystem::create_directories(dir);
        for (size_t i = 0; i < frames.size(); ++i) {
            char name[32];
            // Zero padding makes name order equal play order: 0000.jpg, 0001.jpg and so on, where
            // unpadded names would put 10 before 2.
            std::snprintf(name, sizeof name, "%04zu.jpg", i);
            test::writePicture(maker.make(frames[i], {}, 5).image, (dir / name).string());
        }
        return dir.string();
    }

    // Initialised with the camera source; false (and the reason) when it failed.
    bool start(CameraFeed feed, std::string* reason = nullptr) {
        // The source is added before initialise(), since initialisation is what opens it and
        // reports its failure.
        rt().addSource(std::make_unique<CameraTrackingSource>(feed));
        std::string failure;
        rt().initialisationError.add([&](std::string r) { failure = r; });
        rt().initialise();
        // One world frame passes before the outcome is read. It also counts towards the feed's
        // time when a test goes on to advance the clock.
        frames(1);
        if (reason)
            *reason = failure;
        // After a failure no data set is loaded, so a test expecting one gets only false and the
        // reason.
        if (rt().initState() != InitState::Initialised)
            return false;
        DataSet* d = rt().createDataSet();
        // These checks do not end the function: a data set that fails to load marks the test as
        // failed, yet start() still returns true.
        EXPECT_TRUE(d->load(files.path("set"), StorageType::Absolute)) << d->error();
        EXPECT_TRUE(rt().imageTracker().activateDataSet(*d));
        EXPECT_TRUE(rt().imageTracker().start());
        return true;
    }
};

// A folder at 10 frames a second on the 60 fps clock: six frames empty, then a, then
// a and b, then nothing (the folder has ended).
TEST_F(CameraSource, AFolderPlaysOnTheWorldsClockAndItsEndLosesEveryTarget) {
    writeTargets();
    test::Placement a{.target = 0, .area = 0.2, .tilt = 15, .cx = 0.3};
    test::Placement b{.target = 1, .area = 0.2, .tilt = 25, .turn = -10, .cx = 0.72};
    // At 10 a second, picture i is due i / 10 seconds after the first: 0-1 are empty, 2-5 show a,
    // 6-9 show a and b, and the folder ends at 1.0 s. The underscore leaves the fixture's frames()
    // callable further down.
    std::vector<std::vector<test::Placement>> frames_(2);
    for (int i = 0; i < 4; ++i)
        frames_.push_back({a});
    for (int i = 0; i < 4; ++i)
        frames_.push_back({a, b});
    CameraFeed feed{.kind = CameraFeed::Kind::Folder, .path = writeFrames(frames_), .rate = 10};
    ASSERT_TRUE(start(feed));

    advance(0.15); // the empty frames, from the first one looked at
    EXPECT_TRUE(journal.empty());
    // About 0.45 s in, so picture 4 is showing: a has been in view since 0.2 s and b is not due
    // until 0.6 s.
    advance(0.3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a tracked"}));
    const TargetPose& pose = behaviours["a"]->pose();
    ASSERT_TRUE(pose.valid);
    // The pose is in the image file's pixels: its middle is where the print's is.
    auto middle = apply(pose.homography, {256, 256});
    // The centre of the 512 x 512 image, (256, 256), should land at x = 0.3 * 640 = 192 and y =
    // 240, give or take 12 pixels.
    EXPECT_NEAR(middle[0], 0.3 * 640, 12);
    EXPECT_NEAR(middle[1], 0.5 * 480, 12);
    // About 0.85 s in, picture 8. The journal gains only b, which shows that a was held without a
    // break while b appeared.
    advance(0.4);
    EXPECT_EQ(journal, (std::vector<std::string>{"a tracked", "b tracked"}));
    auto* source = CameraTrackingSource::find(world);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->seen().size(), 2u);
    EXPECT_EQ(source->picture().width, 640);

    // Cleared so that the next comparison holds the losses alone.
    journal.clear();
    // About 1.15 s in, beyond the 1.0 s that ten pictures last.
    advance(0.3); // past the last picture
    EXPECT_EQ(journal, (std::vector<std::string>{"a no_pose", "b no_pose"}));
    EXPECT_FALSE(behaviours["a"]->pose().valid);
    EXPECT_TRUE(log.contains("has been shown; every target is lost"))
        << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(source->picture().empty());

    // The other sources go on.
    ScriptedTrackingSource::of(world).set("b", TrackableStatus::Tracked);
    frames(1);
    EXPECT_EQ(behaviours["b"]->status(), TrackableStatus::Tracked);
}

TEST_F(CameraSource, AnUnreadableTargetImageIsAnErrorAndTheOthersAreFound) {
    writeTargets("a");
    // Four identical pictures of b alone. The outer vector repeats a one-placement list, and
    // target 1 is b.
    std::string dir =
        writeFrames(std::vector(4, std::vector{test::Placement{.target = 1, .area = 0.25}}));
    ASSERT_TRUE(start({.kind = CameraFeed::Kind::Folder, .path = dir}));
    frames(3);
    EXPECT_TRUE(log.contains("target 'a': cannot read the image"))
        << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(log.contains("the camera will not find it"))
        << ::testing::PrintToString(log.texts());
    EXPECT_EQ(behaviours["b"]->status(), TrackableStatus::Tracked);
    // No frame shows a, so this checks that a failed target stays at rest, while the line above
    // shows that it does not stop b.
    EXPECT_EQ(behaviours["a"]->status(), TrackableStatus::NoPose);
}

TEST_F(CameraSource, AWeakTargetImageIsAWarning) {
    writeTargets("", "a");
    std::string dir =
        writeFrames(std::vector(4, std::vector{test::Placement{.target = 1, .area = 0.25}}));
    ASSERT_TRUE(start({.kind = CameraFeed::Kind::Folder, .path = dir}));
    frames(3);
    // The message is matched in two pieces around the feature count, so the test does not depend
    // on the exact number.
    EXPECT_TRUE(log.contains("target 'a' (")) << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(log.contains("features; the camera will hardly find it"))
        << ::testing::PrintToString(log.texts());
    EXPECT_EQ(behaviours["b"]->status(), TrackableStatus::Tracked);
}

TEST_F(CameraSource, AnInputThatCannotOpenFailsTheInitialisationWithTheReason) {
    writeTargets();
    std::filesystem::create_directories(files.root / "empty");
    files.write("garbage.mp4", "this is not a video");
    const std::string fifo = (files.root / "fifo.mp4").string();
    // Nothing ever writes to this FIFO. An ordinary blocking open for reading would wait for a
    // writer, so the input has to be refused by its file type or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A feed that must fail to open, with a piece of text its error must contain.
    struct Case {
        CameraFeed feed;
        const char* reason;
    };
    // The device case stays first, because the end of the test passes cases[0] through the whole
    // runtime and expects its "no camera" text.
    const Case cases[] = {
        {{.kind = CameraFeed::Kind::Device, .device = 63, .path = {}},
         "no camera: there is no camera device 63"},
        {{.kind = CameraFeed::Kind::Video, .path = (files.root / "none.mp4").string()},
         "no video file"},
        {{.kind = CameraFeed::Kind::Video, .path = (files.folder() / "garbage.mp4").string()},
         "cannot be read"},
        {{.kind = CameraFeed::Kind::Video, .path = fifo}, "is a FIFO, not a regular file"},
        {{.kind = CameraFeed::Kind::Folder, .path = (files.root / "empty").string()},
         "holds no picture files"},
    };
    for (const Case& c : cases) {
        // Opened directly, without a world, so each error is seen before the runtime puts its own
        // words in front.
        auto source = makeFrameInput(c.feed);
        std::string error;
        EXPECT_FALSE(source->open(error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string reason;
    EXPECT_FALSE(start(cases[0].feed, &reason));
    EXPECT_NE(reason.find("tracking source 'camera' could not open: no camera"), std::string::npos)
        << reason;
}

TEST_F(CameraSource, AVideoFollowsTheClockAndItsEndIsAWarning) {
    writeTargets();
    std::string path = (files.root / "clip.avi").string();
    {
        // The writer lives in this inner block so that its destructor finishes the file before the
        // camera source opens it.
        test::FrameMaker maker(pictures);
        cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 20, {640, 480});
        ASSERT_TRUE(writer.isOpened());
        for (int i = 0; i < 10; ++i) {
            // At 20 a second, frames 0-3 are empty until 0.2 s, then six show b, and the clip ends
            // at 0.5 s.
            auto f = maker.make(i < 4 ? std::vector<test::Placement>{}
                                      : std::vector<test::Placement>{{.target = 1, .area = 0.3}},
                                {}, 9);
            // The Mat only wraps the pixels without copying them, so f must outlive the write. It
            // also needs tightly packed rows of 640 * 3 bytes.
            writer.write(cv::Mat(480, 640, CV_8UC3, f.image.pixels.data()));
        }
    }
    ASSERT_TRUE(start({.kind = CameraFeed::Kind::Video, .path = path}));
    advance(0.15); // frames 0-2 at 20 a second
    EXPECT_TRUE(journal.empty());
    // About 0.35 s in, frame 7, well inside the part that shows b.
    advance(0.2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b tracked"}));
    advance(0.3);
    // The journal was not cleared here, so only its last entry is compared.
    EXPECT_EQ(journal.back(), "b no_pose");
    EXPECT_TRUE(log.contains("clip.avi ended after 10 frames; every target is lost"))
        << ::testing::PrintToString(log.texts());
}

// The folder's first picture is the first frame shown, however late the camera opened,
// and a picture of another size after it is looked at afresh.
TEST_F(CameraSource, TheFirstPictureOfAFolderIsShownFirstAndAnotherSizeIsLookedAt) {
    writeTargets();
    auto dir = files.root / "frames";
    std::filesystem::create_directories(dir);
    test::FrameMaker small(pictures, 320, 240), large(pictures, 640, 480);
    test::Placement a{.target = 0, .area = 0.35};
    test::writePicture(small.make({a}, {}, 1).image, (dir / "0.jpg").string());
    test::writePicture(large.make({a}, {}, 1).image, (dir / "1.jpg").string());
    // Two pictures at 5 a second last 0.4 s. If time were counted from the start of the world and
    // not from the opening, the first picture would already be over.
    advance(0.4); // the run is well on when the camera opens
    ASSERT_TRUE(start({.kind = CameraFeed::Kind::Folder, .path = dir.string(), .rate = 5}));
    auto* source = CameraTrackingSource::find(world);
    frames(1);
    EXPECT_EQ(source->picture().width, 320);
    EXPECT_EQ(behaviours["a"]->status(), TrackableStatus::Tracked);
    // One picture lasts 1 / 5 = 0.2 s, so this moves from the 320-wide picture to the 640-wide
    // one.
    advance(0.2);
    EXPECT_EQ(source->picture().width, 640);
    EXPECT_EQ(behaviours["a"]->status(), TrackableStatus::Tracked);
    EXPECT_FALSE(log.contains("skipped")) << ::testing::PrintToString(log.texts());
}

// A broken link or a link loop among the pictures is left out with a warning, first
// or last in the listing; a folder that cannot be listed fails.
TEST_F(CameraSource, EntriesThatCannotBeLookedAtAreLeftOutWhateverTheirPlace) {
    writeTargets();
    std::string dir = writeFrames(std::vector(3, std::vector{test::Placement{.area = 0.3}}));
    namespace fs = std::filesystem;
    // The link's target does not exist. '!' sorts before the digits, which puts this entry ahead
    // of 0000.jpg.
    fs::create_symlink(files.root / "gone.jpg", fs::path(dir) / "!first.jpg");
    // A link to itself can never be resolved, and its name sorts after the numbered pictures.
    fs::create_symlink(fs::path(dir) / "zz-loop.jpg", fs::path(dir) / "zz-loop.jpg");
    auto input = makeFrameInput({.kind = CameraFeed::Kind::Folder, .path = dir});
    std::string error;
    ASSERT_TRUE(input->open(error)) << error;
    std::string warning = input->takeWarning();
    EXPECT_NE(warning.find("!first.jpg"), std::string::npos) << warning;
    EXPECT_NE(warning.find("zz-loop.jpg"), std::string::npos) << warning;
    FrameImage frame;
    // Time 0 gives the first readable picture: an entry left out takes no place in the sequence,
    // so the broken first link causes no gap.
    EXPECT_EQ(input->frameAt(0, frame), FrameResult::New);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(input->lastFrameName(), dir + "/0000.jpg");
}

TEST(CameraSpecText, NumbersAreDevicesFoldersFoldersAndTheRestVideos) {
    std::string error;
    auto device = parseCameraFeed("2", error);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->kind, CameraFeed::Kind::Device);
    EXPECT_EQ(device->device, 2);
    auto folder = parseCameraFeed(std::filesystem::temp_directory_path().string(), error);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->kind, CameraFeed::Kind::Folder);
    // The kind comes from the text alone here: clip.mp4 need not exist, as a missing video is
    // reported on opening.
    EXPECT_EQ(parseCameraFeed("clip.mp4", error)->kind, CameraFeed::Kind::Video);
    EXPECT_FALSE(parseCameraFeed("", error));
    // A number refused as a device is an error naming it, and does not fall through to being a
    // video's file name.
    EXPECT_FALSE(parseCameraFeed("12345", error));
    EXPECT_NE(error.find("12345"), std::string::npos);
}

} // namespace
