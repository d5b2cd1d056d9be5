/*
 * Checks seeded random draws, tick-based time, log stamps, input edges and locale parsing. The
 * plain tests build their objects directly, while the fixture tests drive a test world. There,
 * input and log calls go in first or between steps, because stepping the world moves the clock and
 * ends the one-frame edges.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

#include <limits>
#include <set>
#include <vector>

using namespace engine;

namespace {

TEST(Random, IntegerUpperBoundExcludedFloatBoundsIncluded) {
    Random r(42);
    std::set<int> seen;
    // With the seed fixed, the outcome repeats on every run; 2000 draws over three values leave no
    // realistic chance of one staying unseen.
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty range gives its lower bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

// The draws of one seed, pinned: they are the project's own arithmetic, so every build
// and standard library gives these numbers (a change here changes every seeded run).
TEST(Random, ASeedGivesTheSameDrawsOnEveryBuild) {
    // One generator serves the whole test, so each pinned value depends on the draws before it;
    // adding or reordering a draw changes those that follow.
    Random r(42);
    std::vector<int> small;
    for (int i = 0; i < 6; ++i)
        small.push_back(r.range(0, 10));
    EXPECT_EQ(small, (std::vector<int>{7, 6, 7, 1, 9, 0}));
    const int a = r.range(-1000, 1000);
    const int b = r.range(-1000, 1000);
    // The width of this range, 4294967295, does not fit a 32-bit int, so it catches signed
    // overflow in the range arithmetic.
    const int c = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_EQ(std::vector<int>({a, b, c}), (std::vector<int>{149, -255, -971203339}));
    const float f = r.value();
    const float g = r.range(-2.0f, 2.0f);
    const double d = r.range(0.0, 1.0);
    EXPECT_FLOAT_EQ(f, 0.390270859f);
    EXPECT_FLOAT_EQ(g, -1.95046902f);
    EXPECT_DOUBLE_EQ(d, 0.52370558897433994);
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7};
    r.shuffle(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{7, 2, 1, 6, 5, 4, 3, 0}));
    // Every order of three is reached.
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        // Starts sorted on each pass, so an order counts only if a single shuffle reaches it; 3! =
        // 6 are expected.
        std::vector<int> three{0, 1, 2};
        r.shuffle(three.begin(), three.end());
        seen.insert(three);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(TimeTicks, SixtyFramesOfOneSixtiethMakeExactlyOneSecond) {
    VirtualClock clock(60);
    Time t;
    for (int i = 0; i < 60; ++i)
        t.advance(clock.nextDelta());
    // Exact comparison is the point: adding a rounded 1/60 sixty times in floating point could
    // miss one second.
    EXPECT_EQ(t.timeTicks(), kTicksPerSecond);
    EXPECT_EQ(t.time(), 1.0f);
    EXPECT_EQ(t.frameCount(), 60);
}

using Services = test::TestWorld;

TEST_F(Services, LogLinesCarryTheFrameTime) {
    // 30 frames at 1/60 s each give the 0.5 s expected below.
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
    // The step ends the down edge but not the hold, which lasts until a release.
    world.step();
    EXPECT_FALSE(world.input().getMouseButtonDown(0));
    EXPECT_TRUE(world.input().getMouseButton(0));
    EXPECT_TRUE(world.input().getKey(KeyCode::Space));
    EXPECT_EQ(keyFromName("Escape"), KeyCode::Escape);
    EXPECT_FALSE(keyFromName("Nope").has_value());
}

TEST_F(Services, PrimaryPointerIsMouseButtonZeroOrTheFirstFinger) {
    Input& in = world.input();
    in.pointerDown({1, 1}, 1);
    EXPECT_FALSE(in.primaryPointerDown());
    in.pointerDown({1, 1}, 0);
    EXPECT_TRUE(in.primaryPointerDown());
    world.step();
    EXPECT_FALSE(in.primaryPointerDown());
    in.pointerUp({1, 1}, 0);
    // The mouse is released and the frame ended first, so the touch alone must raise the edge.
    world.step();
    in.touchDown(0, {5, 5});
    EXPECT_TRUE(in.primaryPointerDown());
    world.step();
    in.touchDown(1, {6, 6}); // a second finger while the first is held
    EXPECT_FALSE(in.primaryPointerDown());
    world.step();
    in.touchUp(0, {5, 5});
    in.touchUp(1, {6, 6});
    // Finger 2 counts as first because no other is still held; the id itself does not matter.
    in.touchDown(2, {7, 7}); // the others lifted in the same frame
    EXPECT_TRUE(in.primaryPointerDown());
}

TEST(DeviceLocale, LanguageFromLocaleCode) {
    EXPECT_EQ(languageFromLocale("fr_FR.UTF-8"), SystemLanguage::French);
    EXPECT_EQ(languageFromLocale("en_US"), SystemLanguage::English);
    // An unrecognised code gives Unknown, not a default language.
    EXPECT_EQ(languageFromLocale("xx"), SystemLanguage::Unknown);
}

} // namespace
