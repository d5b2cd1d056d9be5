// The primary pointer as the games read it: the mouse's left button or the first
// finger, with the same press, hold, release and position either way.

#include "engine/input/Input.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

// What the pointer should report in one frame. Down and up last for a single frame; held is
// already true in the frame of the press and already false in that of the release.
struct PointerState {
    bool down, held, up;
    Vec2 position;
};

// Only reads the input and never ends the frame, so it can be called several times within one. The
// text says which step failed.
void expectState(const Input& in, PointerState want, const std::string& when) {
    EXPECT_EQ(in.primaryPointerDown(), want.down) << when;
    EXPECT_EQ(in.primaryPointerHeld(), want.held) << when;
    EXPECT_EQ(in.primaryPointerUp(), want.up) << when;
    EXPECT_EQ(in.primaryPointerPosition().x, want.position.x) << when;
    EXPECT_EQ(in.primaryPointerPosition().y, want.position.y) << when;
}

// One way of pressing, moving and releasing, so the same sequence can run for mouse and finger.
struct Driver {
    const char* name;
    std::function<void(Input&, Vec2)> press, move, release;
};

TEST(PrimaryPointer, TheMouseAndAFingerPressDragAndReleaseAlike) {
    const Driver drivers[] = {
        {"mouse", [](Input& in, Vec2 p) { in.pointerDown(p); },
         [](Input& in, Vec2 p) { in.pointerMove(p); }, [](Input& in, Vec2 p) { in.pointerUp(p); }},
        {"finger", [](Input& in, Vec2 p) { in.touchDown(3, p); },
         [](Input& in, Vec2 p) { in.touchMove(3, p); },
         [](Input& in, Vec2 p) { in.touchUp(3, p); }},
    };
    for (const Driver& d : drivers) {
        // A fresh input for each driver, so no press or position carries over.
        Input in;
        d.press(in, {10, 20});
        expectState(in, {true, true, false, {10, 20}}, std::string(d.name) + " pressed");
        in.endFrame();
        expectState(in, {false, true, false, {10, 20}}, std::string(d.name) + " held");
        d.move(in, {30, 40});
        expectState(in, {false, true, false, {30, 40}}, std::string(d.name) + " dragged");
        in.endFrame();
        d.release(in, {50, 60});
        expectState(in, {false, false, true, {50, 60}}, std::string(d.name) + " released");
        in.endFrame();
        // The position stays where the pointer was let go.
        expectState(in, {false, false, false, {50, 60}}, std::string(d.name) + " after");
    }
}

TEST(PrimaryPointer, WhoPressedFirstHoldsItUntilItLetsGo) {
    Input in;
    in.pointerDown({1, 1});
    in.endFrame();
    // A finger while the mouse holds it: a touch of its own, not a second press.
    in.touchDown(0, {5, 5});
    EXPECT_FALSE(in.primaryPointerDown());
    EXPECT_EQ(in.touchCount(), 1);
    in.touchMove(0, {6, 6});
    // The finger moved to 6, but the position still follows the mouse, which holds the pointer.
    EXPECT_EQ(in.primaryPointerPosition().x, 1);
    in.endFrame();
    in.touchUp(0, {6, 6});
    EXPECT_TRUE(in.primaryPointerHeld()) << "the finger does not let go of the mouse's press";
    in.pointerUp({2, 2});
    EXPECT_TRUE(in.primaryPointerUp());
    in.endFrame();

    // The first finger holds it; the mouse and a second finger do not take it over.
    in.touchDown(1, {10, 10});
    in.pointerDown({20, 20});
    // This press is the finger's, made just before the mouse button in the same frame.
    EXPECT_TRUE(in.primaryPointerDown());
    EXPECT_EQ(in.primaryFinger(), 1);
    in.endFrame();
    in.touchDown(2, {30, 30});
    in.pointerUp({20, 20});
    EXPECT_FALSE(in.primaryPointerDown());
    // The mouse lets go of a press that never became the primary one, so no release is reported.
    EXPECT_FALSE(in.primaryPointerUp());
    EXPECT_EQ(in.primaryPointerPosition().x, 10);
    in.endFrame();
    in.touchUp(2, {30, 30});
    EXPECT_TRUE(in.primaryPointerHeld());
    in.touchUp(1, {11, 11});
    EXPECT_TRUE(in.primaryPointerUp());
    // With the holder lifted no finger is primary, which -1 stands for.
    EXPECT_EQ(in.primaryFinger(), -1);
}

TEST(PrimaryPointer, AFingerLiftedInTheFrameItTouchedIsSeenBeginningThenEnding) {
    Input in;
    in.touchDown(0, {7, 8});
    in.touchUp(0, {9, 9});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    // The lift is held back until the frame ends, and its position too: still {7, 8}, not {9, 9}.
    // Otherwise a quick tap would never be seen as down.
    expectState(in, {true, true, false, {7, 8}}, "the tap's frame");
    in.endFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.getTouch(0).position.x, 9);
    expectState(in, {false, false, true, {9, 9}}, "the next frame");
    in.endFrame();
    // The ended touch is listed for one frame and then dropped.
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.primaryPointerUp());

    // Down again before the lift was seen: the finger stays on the screen.
    in.touchDown(1, {1, 1});
    in.touchUp(1, {1, 1});
    in.touchDown(1, {2, 2});
    in.endFrame();
    ASSERT_EQ(in.touchCount(), 1);
    // The new touch cancels the waiting lift, so the next frame shows a resting finger and no end.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(in.primaryPointerHeld());
}

} // namespace
} // namespace engine
