/*
 * Plays clips on components of a test world and moves the world's time with advance(), so that
 * each playback position can be worked out beforehand. The audio and video tests run a clip past
 * its end, first without looping and then with it. The WAV test writes a small file to disk and
 * checks the length that the loader reads from it.
 */
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

using Media = test::TestWorld;

TEST_F(Media, AudioStopsAtItsEndAndStaysThere) {
    AudioClip clip("beep", 0.5);
    auto* a = world.createObject("a")->addComponent<AudioSource>();
    EXPECT_FALSE(a->isPlaying()); // no clip at awake
    a->clip = &clip;
    a->play();
    advance(0.25);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->time(), 0.25f);
    // 0.75 s have now been asked of a 0.5 s clip; the time is held at the length.
    advance(0.5);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->time(), clip.length());
    a->play();
    EXPECT_EQ(a->time(), 0);
    a->loop = true;
    // Looping wraps the surplus: 0.6 - 0.5 leaves 0.1.
    advance(0.6);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->time(), 0.1, 1e-4);
    a->stop();
    EXPECT_EQ(a->time(), 0);
}

TEST_F(Media, WavHeaderGivesTheClipLength) {
    auto path = std::filesystem::temp_directory_path() / "rq_clip_test.wav";
    {
        // The inner scope closes the stream, so the data is on disk before load() reads it.
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        u32(36 + 8000);
        out << "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        out << "data";
        u32(8000); // 4000 samples of 16 bits: half a second
        out << std::string(8000, '\0');
    }
    std::string error;
    auto clip = AudioClip::load(path.string(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    std::filesystem::remove(path);
}

TEST_F(Media, VideoAdvancesFramesAndReportsItsEnd) {
    VideoClip clip;
    clip.frameCount = 30;
    clip.frameRate = 30;
    auto* v = world.createObject("v")->addComponent<VideoPlayer>();
    int ends = 0;
    v->loopPointReached.add([&](VideoPlayer* p) {
        EXPECT_EQ(p, v);
        ++ends;
    });
    v->clip = &clip;
    v->play();
    advance(0.5);
    EXPECT_EQ(v->frame(), 15);
    advance(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(v->isPlaying());
    EXPECT_EQ(v->frame(), 29);
    // A frame past the end is clamped to the last one, 29.
    v->setFrame(40);
    EXPECT_EQ(v->frame(), 29);
    v->stop();
    v->setFrame(10);
    v->isLooping = true;
    v->play();
    EXPECT_EQ(v->frame(), 10);
    // One full lap of 30 frames from frame 10 passes the end once and returns to 10.
    advance(1.0);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(v->isPlaying());
    EXPECT_EQ(v->frame(), 10);
}

} // namespace
