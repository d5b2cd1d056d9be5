/*
 * Pins the basics the rest of the engine leans on: seeded random ranges, tick-exact time, log
 * stamps, input edges and locale names. The plain tests build their own objects, while those under
 * Services drive a test world, where each step ends a frame and so clears what was pressed in it.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

#include <set>

using namespace engine;

namespace {

TEST(Random, IntegerUpperBoundExcludedFloatBoundsIncluded) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // With 2000 draws every one of 0, 1 and 2 has to turn up, so a range that never reaches its
    // last value fails here.
    EXPECT_EQ(seen.size(), 3u);
    // An empty integer range gives its lower bound back.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

TEST(TimeTicks, SixtyFramesOfOneSixtiethMakeExactlyOneSecond) {
    VirtualClock clock(60);
    Time t;
    for (int i = 0; i < 60; ++i)
        t.advance(clock.nextDelta());
    // Ticks are compared exactly, so a rounding loss in any of the sixty deltas would add up and
    // show here.
    EXPECT_EQ(t.timeTicks(), kTicksPerSecond);
    EXPECT_EQ(t.time(), 1.0f);
    EXPECT_EQ(t.frameCount(), 60);
}

using Services = test::TestWorld;

TEST_F(Services, LogLinesCarryTheFrameTime) {
    world.stepFrames(30);
    world.log().info("half");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(log.lines[0].time, 0.5);
    EXPECT_EQ(log.lines[0].frame, 30);
}

TEST_F(Services, InputEdgesLastOneFrame) {
    world.input().pointerDown({10, 20});
    world.input().keyDown(KeyCode::Space);
    EXPECT_TRUE(world.input().getMouseButtonDown(0));
    EXPECT_TRUE(world.input().getKeyDown(KeyCode::Space));
    // The step ends the frame: the down edges go, but button and key stay held because nothing
    // released them.
    world.step();
    EXPECT_FALSE(world.input().getMouseButtonDown(0));
    EXPECT_TRUE(world.input().getMouseButton(0));
    EXPECT_TRUE(world.input().getKey(KeyCode::Space));
    EXPECT_EQ(keyFromName("Escape"), KeyCode::Escape);
    EXPECT_FALSE(keyFromName("Nope").has_value());
}

TEST_F(Services, PrimaryPointerIsMouseButtonZeroOrTheFirstFinger) {
    Input& in = world.input();
    // Button 1 alone must not count as the primary pointer.
    in.pointerDown({1, 1}, 1);
    EXPECT_FALSE(in.primaryPointerDown());
    in.pointerDown({1, 1}, 0);
    EXPECT_TRUE(in.primaryPointerDown());
    world.step();
    EXPECT_FALSE(in.primaryPointerDown());
    in.pointerUp({1, 1}, 0);
    world.step();
    in.touchDown(0, {5, 5});
    EXPECT_TRUE(in.primaryPointerDown());
    world.step();
    in.touchDown(1, {6, 6}); // a second finger while the first is held
    EXPECT_FALSE(in.primaryPointerDown());
    world.step();
    in.touchUp(0, {5, 5});
    in.touchUp(1, {6, 6});
    in.touchDown(2, {7, 7}); // the others lifted in the same frame
    EXPECT_TRUE(in.primaryPointerDown());
}

TEST(DeviceLocale, LanguageFromLocaleCode) {
    EXPECT_EQ(languageFromLocale("fr_FR.UTF-8"), SystemLanguage::French);
    EXPECT_EQ(languageFromLocale("en_US"), SystemLanguage::English);
    EXPECT_EQ(languageFromLocale("xx"), SystemLanguage::Unknown);
}

} // namespace
