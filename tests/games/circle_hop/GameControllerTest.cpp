/*
 * Plays whole rounds of the circle-hop game in a simulated world and checks them through
 * positions, counters, texts, win and loss events and the log. A test builds a scene with course()
 * or column(), starts it with begin(), turns the arcs aside, then taps and steps frames until the
 * ball lands. Course tests hop along a fixed list whose last circle wins; endless tests follow
 * four slots that shift by one with each arrival. Limits and speeds are set on the shared manager
 * and controller, and the waits are chosen from them, so changing a gap, speed or limit means
 * working out the waits again.
 */
#include "tests/games/circle_hop/CircleHopFixture.h"

#include <cmath>

using namespace engine;
using game::cd_CircleController;

namespace {

// Both helpers need course() or column() to have run first: circles is empty and controller is
// null until then.
class Course : public test::CircleHop {
protected:
    // Arcs out of the ball's way: each circle's arc is turned to face sideways, where
    // a hop straight up never crosses it.
    void clearPaths() {
        // Covers the circles made so far, in creation order, whatever slot they now hold. Rotation
        // goes off before the angle is set so that the arc stays where it is put.
        for (cd_CircleController* c : circles) {
            c->enableRotation = false;
            c->collisionLine->transform().setLocalEulerAngles({0, 0, 60});
        }
    }
    // Steps until the ball stops flying (or `limit` seconds pass).
    void untilLanded(double limit = 5) {
        // Counts nominal frames of 1/60 s, so the default limit allows about 300. It returns at
        // once if nothing is flying and reports nothing when the limit runs out, so callers check
        // the landing themselves.
        for (double t = 0; t < limit && controller->ballIsMoving; t += 1.0 / 60)
            frames(1);
    }
};

// ---- course mode ----

TEST_F(Course, ACourseOfTwoCirclesIsWonByOneHop) {
    course(2);
    begin();
    clearPaths();
    EXPECT_EQ(moves->text, "1 / 2");
    EXPECT_EQ(time->text, "59 Sec"); // the first second is counted at once
    EXPECT_EQ(circles[0]->centerRenderer->color, kBlue);
    EXPECT_TRUE(circles[0]->myParticles->isEmitting());
    EXPECT_FALSE(trail->emitting);
    EXPECT_EQ(ballAt(), at(circles[0]));
    // The course lines: the first circle's ends at the second, the last is untouched.
    EXPECT_EQ(circles[0]->nextCircleLine->getPosition(1), (Vec3{0, 3, 0}));
    EXPECT_EQ(circles[1]->nextCircleLine->getPosition(1), (Vec3{}));

    tap();
    EXPECT_TRUE(controller->ballIsMoving);
    EXPECT_TRUE(trail->emitting);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(log.contains("Start Moving ball => 3"));
    untilLanded();
    EXPECT_EQ(ballAt(), at(circles[1]));
    EXPECT_EQ(controller->winCount, 1);
    EXPECT_EQ(moves->text, "2 / 2");
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(mission->gameState->Value(), 1);
    EXPECT_EQ(speech->Value(), manager->AIOnWinSpeech);
    EXPECT_FALSE(controller->enableInput);
    EXPECT_EQ(circles[1]->centerRenderer->color, kBlue);
    // The arcs stop and shrink away; the timer stopped with the win.
    for (cd_CircleController* c : circles)
        EXPECT_FALSE(c->enableRotation);
    // Twice the 60 s limit, so a clock still running after the win would raise the loss event
    // checked below.
    advance(120);
    for (cd_CircleController* c : circles)
        EXPECT_EQ(c->collisionLine->positionCount(), 1);
    EXPECT_EQ(losses, 0);
    tap();
    EXPECT_FALSE(controller->ballIsMoving);
    for (auto& line : log.lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(Course, TapsBeforeTheStartOrDuringAFlightDoNothing) {
    course(3);
    // One frame and no StartGame(), so the tap that follows meets a game that is set up but not
    // started.
    frames(1);
    tap();
    EXPECT_FALSE(controller->ballIsMoving);
    EXPECT_TRUE(hint->activeSelf());
    controller->StartGame();
    clearPaths();
    tap();
    ASSERT_TRUE(controller->ballIsMoving);
    // Three units at speed 5 take 0.6 s, about 36 frames, so the second tap falls well inside the
    // flight.
    frames(5);
    tap(); // a second flight would log a second start
    untilLanded();
    // rfind with position 0 matches at the very start of the text, which makes it a prefix test;
    // each match adds 1.
    size_t starts = 0;
    for (auto& line : log.lines)
        starts += line.text.rfind("Start Moving ball", 0) == 0;
    EXPECT_EQ(starts, 1u);
    EXPECT_EQ(controller->currentListedCircle.get(), circles[1]);
    EXPECT_EQ(moves->text, "2 / 3");
    EXPECT_EQ(wins, 0);
}

TEST_F(Course, ABorderHitStopsTheBallTurnsItRedAndPutsItBackAfterASecond) {
    course(3);
    begin();
    clearPaths();
    tap();
    frames(10);
    const Vec2 stoppedNear = ballAt();
    // Called directly so that the moment of the hit is exact; with the arcs turned away, physics
    // adds no second hit to loseCount.
    controller->BallHitCircleBorder();
    frames(2);
    const Vec2 stopped = ballAt();
    // Two frames of flight at speed 5 cover about 0.17 units, so this bound leaves room for them.
    // The exact comparison with stopped, after the fade, shows that the ball stands still.
    EXPECT_LT(Vec2::distance(stopped, stoppedNear), 0.2f);
    EXPECT_EQ(controller->loseCount, 1);
    // The fade: ten steps of 0.05 s, each blending by i / 10 towards red.
    advance(0.6);
    // The step with i = 0 changes nothing, so the product starts at 1: 0.9 * 0.8 * ... * 0.1 is
    // about 0.00036, the green left from white.
    float whiteShare = 1;
    for (int i = 1; i < 10; ++i)
        whiteShare *= 1 - i / 10.0f;
    EXPECT_NEAR(ballSprite->color.r, 1, 1e-5f);
    EXPECT_NEAR(ballSprite->color.g, whiteShare, 1e-4f);
    EXPECT_EQ(ballAt(), stopped) << "the ball waits where it stopped";
    EXPECT_TRUE(controller->ballIsMoving) << "no tap until the reset";
    // With the two frames and the 0.6 s before it, this makes about 1.08 s since the hit, just
    // past the one-second reset.
    advance(0.45);
    EXPECT_EQ(ballAt(), at(circles[0]));
    EXPECT_FALSE(controller->ballIsMoving);
    EXPECT_FALSE(controller->stopMovingBall);
    EXPECT_FALSE(trail->emitting);
    advance(1.1);
    EXPECT_GT(ballSprite->color.g, 0.99f) << "white again half a second after the reset";
    // The time kept running, and the next tap hops again from the first circle.
    EXPECT_EQ(manager->timeSecoundSpend, 3);
    tap();
    untilLanded();
    EXPECT_EQ(controller->currentListedCircle.get(), circles[1]);
    EXPECT_EQ(controller->winCount, 1);
}

TEST_F(Course, AnArcOnTheWayIsABorderHitThroughPhysics) {
    course(2);
    begin();
    // Both arcs turned to lie across the straight path up.
    for (cd_CircleController* c : circles) {
        c->enableRotation = false;
        c->collisionLine->transform().setLocalEulerAngles({0, 0, -20});
    }
    tap();
    // A ball that was hit still counts as moving until its reset a second later, so this wait can
    // use up its whole limit without a landing.
    untilLanded(1.0);
    EXPECT_TRUE(log.contains("Trigger"));
    EXPECT_EQ(controller->loseCount, 1);
    EXPECT_FALSE(circles[0]->enableRotation);
    advance(1.5);
    EXPECT_EQ(ballAt(), at(circles[0]));
    EXPECT_EQ(wins, 0);
}

TEST_F(Course, AFlightStillRunningAfterTwoAndAHalfSecondsCompletesEvenWhenHit) {
    course(3);
    controller->ballSpeed = 1; // three units take three seconds
    begin();
    clearPaths();
    tap();
    // The flight's timer passes 2.5 s at its 151st step: the hit comes just before it.
    frames(150);
    ASSERT_TRUE(controller->ballIsMoving);
    controller->BallHitCircleBorder();
    frames(1);
    EXPECT_EQ(ballAt(), at(circles[1])) << "the hop completed at its target";
    EXPECT_EQ(controller->winCount, 1);
    // The reset then puts the ball on the new current circle.
    advance(1.1);
    EXPECT_EQ(ballAt(), at(circles[1]));
    EXPECT_FALSE(controller->ballIsMoving);
}

TEST_F(Course, TheTimeLimitLosesTheGame) {
    course(3);
    manager->timeSecoundLimit = 5;
    begin();
    // With a limit of 5, seconds are counted at 0, 1, 2, 3 and 4 s, so the text already shows 0
    // here. The loss comes with the next tick at 5 s, between this wait and the one below.
    advance(4.9);
    EXPECT_EQ(time->text, "0 Sec");
    EXPECT_EQ(losses, 0);
    advance(0.2);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(mission->gameState->Value(), -1);
    EXPECT_EQ(speech->Value(), manager->AIOnLooseSpeech);
    EXPECT_EQ(manager->timeSecoundSpend, 0);
    EXPECT_FALSE(controller->enableInput);
    tap();
    EXPECT_FALSE(controller->ballIsMoving);
    advance(10);
    EXPECT_EQ(losses, 1);
}

TEST_F(Course, ReachingTheLastCircleAfterTheTimeRanOutIsNoWin) {
    course(2);
    manager->timeSecoundLimit = 2;
    controller->ballSpeed = 1.5f; // two seconds of flight
    begin();
    clearPaths();
    // The limit of 2 loses the game 2 s after the start, while a flight begun at 0.5 s lands at
    // about 2.5 s, half a second too late.
    advance(0.5);
    tap();
    untilLanded();
    EXPECT_EQ(ballAt(), at(circles[1]));
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(mission->gameState->Value(), -1);
}

TEST_F(Course, AGameHiddenMidFlightGoesOnWhereItStoodWhenShownAgain) {
    course(3);
    manager->timeSecoundLimit = 10;
    begin();
    clearPaths();
    advance(2);
    tap();
    frames(5);
    controller->object().setActive(false);
    advance(20);
    EXPECT_EQ(losses, 0) << "the clock stopped with the game hidden";
    // About 2.1 s ran before the game was hidden, counted at 0, 1 and 2 s; the 20 hidden seconds
    // add none.
    EXPECT_EQ(manager->timeSecoundSpend, 3);
    controller->object().setActive(true);
    EXPECT_EQ(ballAt(), at(circles[0]));
    EXPECT_FALSE(controller->ballIsMoving);
    EXPECT_EQ(manager->timeSecoundSpend, 4) << "counting again, the first second at once";
    tap();
    untilLanded();
    EXPECT_EQ(controller->currentListedCircle.get(), circles[1]);
    // The count is 4 when the game is shown again and reaches 10 six seconds later, so the loss
    // falls at 7 s. The flight of about 0.6 s plus these 7 s goes past it.
    advance(7);
    EXPECT_EQ(losses, 1);
}

TEST_F(Course, AGameLeftMidwayHasNoResultAndReplaysFromTheFirstCircle) {
    course(3);
    manager->timeSecoundLimit = 10;
    begin();
    clearPaths();
    // Taken before the first hop colours this circle, so that the restart can be compared with it.
    const Color unreached = circles[1]->centerRenderer->color;
    tap();
    untilLanded();
    ASSERT_EQ(controller->currentListedCircle.get(), circles[1]);
    controller->QuitGame();
    // With no routine left, neither the clock nor a flight can go on, which the 20 s wait against
    // a limit of 10 confirms.
    EXPECT_EQ(controller->routineCount(), 0u);
    tap();
    EXPECT_FALSE(controller->ballIsMoving);
    advance(20);
    EXPECT_EQ(wins + losses, 0);
    EXPECT_EQ(mission->gameState->Value(), 0);

    controller->StartGame();
    EXPECT_EQ(controller->currentListedCircle.get(), circles[0]);
    EXPECT_EQ(ballAt(), at(circles[0]));
    EXPECT_EQ(circles[1]->centerRenderer->color, unreached);
    EXPECT_EQ(time->text, "9 Sec");
    EXPECT_EQ(moves->text, "1 / 3");
    // Three circles need two hops, and both are made after the restart; the hop from the abandoned
    // round does not count towards the win.
    tap();
    untilLanded();
    tap();
    untilLanded();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
}

TEST_F(Course, ACourseOfOneCircleIsAWiringErrorAndTapsDoNothing) {
    course(1);
    begin();
    EXPECT_TRUE(log.containsError("at least two circles"));
    tap();
    EXPECT_FALSE(controller->ballIsMoving);
    EXPECT_EQ(moves->text, "0 / 1");
}

// ---- endless mode ----

class Endless : public Course {
protected:
    // Reads the slot as it stands now, so the same index names another circle after a hop, while
    // circles[i] keeps creation order. The index must be 0 to 3, as it is not checked.
    SceneObject* slot(int i) const {
        const Ref<SceneObject>* slots[4] = {&controller->currentCircle, &controller->nextCircle,
                                            &controller->thirdCircle, &controller->fourthCircle};
        return slots[i]->get();
    }
    float y(int i) const { return slot(i)->transform().position().y; }
};

TEST_F(Endless, EachHopScrollsTheColumnDownAndRecyclesTheCircleLeftBehind) {
    column(3);
    // A course circle in the scene is put away in endless mode.
    controller->circleList.emplace_back(circle("Course circle", {5, 0}));
    begin();
    clearPaths();
    EXPECT_FALSE(circles[4]->object().activeSelf());
    EXPECT_EQ(moves->text, "0 / 1");
    EXPECT_EQ(circles[0]->nextCircleLine->getPosition(1), (Vec3{0, 3, 0}));
    EXPECT_EQ(circles[3]->nextCircleLine->getPosition(1), (Vec3{}));

    // Kept as pointers because the hop shifts the slots, and slot(0) then no longer names the
    // circle the ball left.
    SceneObject* first = slot(0);
    SceneObject* second = slot(1);
    tap();
    untilLanded();
    EXPECT_EQ(slot(0), second);
    EXPECT_EQ(slot(3), first);
    EXPECT_EQ(controller->winCount, 1);
    // The ball hangs on the circle it left, so the scroll carries it down together with the
    // column.
    EXPECT_EQ(ball->transform().parent(), &first->transform());
    EXPECT_TRUE(log.contains("Start Moving circles => 3"));
    advance(2);
    // The new current circle came down by one gap, within the end window; the ball
    // came down with the circle it left.
    EXPECT_NEAR(y(0), 0, 0.1f);
    EXPECT_NEAR(y(1) - y(0), 3, 1e-4f);
    EXPECT_NEAR(y(3), y(0) - 3, 1e-4f) << "the circle left behind waits below";
    EXPECT_LT(Vec2::distance(ballAt(), slot(0)->transform().position().xy()), 0.25f);
    EXPECT_EQ(circles[0]->nextCircleLine->getPosition(1), (Vec3{})) << "lines follow the slots";

    // The next arrival moves the waiting circle to the top.
    clearPaths();
    tap();
    untilLanded();
    // With circles A, B, C, D, the slots hold B, C, D, A after one hop and C, D, A, B after two. A
    // is therefore third now, and has moved from below the column to one gap above the second.
    EXPECT_EQ(slot(2), first);
    EXPECT_NEAR(y(2) - y(1), 3, 1e-3f);
    EXPECT_EQ(controller->winCount, 2);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(moves->text, "0 / 1");
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(Endless, TheCircleLeftBehindDrawsANewArcAndSpeed) {
    column(3);
    begin();
    clearPaths();
    SceneObject* first = slot(0);
    auto* recycled = first->getComponent<cd_CircleController>();
    // This known value lies inside the range checked below, so the range alone would not show a
    // new draw; the last check does.
    recycled->rotationSpeed = 2;
    int drawsBefore = 0;
    for (auto& line : log.lines)
        drawsBefore += line.text.rfind("Start Moving circles", 0) == 0;
    EXPECT_EQ(drawsBefore, 0);
    tap();
    untilLanded();
    advance(2);
    EXPECT_GE(recycled->rotationSpeed, 0.5f);
    EXPECT_LE(recycled->rotationSpeed, 2.3f);
    EXPECT_NE(recycled->rotationSpeed, 2.0f);
}

TEST_F(Endless, AFastScrollThatWouldJumpPastItsEndStopsOnTheTarget) {
    column(3);
    controller->CircleTransitionSpeed = 200; // more than three units a frame
    begin();
    clearPaths();
    tap();
    untilLanded();
    advance(1);
    // One frame at speed 200 covers about 3.3 units, more than the gap of 3. Checking the next
    // circle too shows that the column kept its spacing.
    EXPECT_NEAR(y(0), 0, 0.1f);
    EXPECT_NEAR(y(1), 3, 0.1f);
}

TEST_F(Endless, AFlightThatCannotArriveCompletesAfterThreeSeconds) {
    column(3);
    controller->ballSpeed = 0.5f; // six seconds for one gap
    begin();
    clearPaths();
    SceneObject* second = slot(1);
    tap();
    // At 0.5 units a second the ball has covered only about half the gap by now, so it is the time
    // cap that completes the hop.
    advance(3.1);
    EXPECT_FALSE(controller->ballIsMoving);
    EXPECT_EQ(slot(0), second);
    EXPECT_EQ(controller->winCount, 1);
    // Lets the column finish scrolling before the next tap; the arcs are then cleared again
    // because the recycled circle draws a new one.
    advance(2);
    clearPaths();
    tap();
    EXPECT_TRUE(controller->ballIsMoving) << "taps are taken again";
}

TEST_F(Endless, ABorderHitPutsTheBallBackOnItsCircleStillRed) {
    column(3);
    begin();
    clearPaths();
    tap();
    frames(10);
    controller->BallHitCircleBorder();
    advance(1.1);
    EXPECT_EQ(ballAt(), slot(0)->transform().position().xy());
    EXPECT_FALSE(controller->ballIsMoving);
    // On a course the ball would be white again by now; here the red has to last.
    advance(1);
    EXPECT_GT(ballSprite->color.r, 0.99f);
    EXPECT_LT(ballSprite->color.g, 0.01f);
}

TEST_F(Endless, OnlyTheTimeEndsAnEndlessGame) {
    column(3);
    manager->timeSecoundLimit = 8;
    begin();
    for (int hop = 0; hop < 3; ++hop) {
        // Needed before every hop, since the circle recycled by the last one may have an arc
        // across the path.
        clearPaths();
        tap();
        untilLanded();
        advance(1.5);
    }
    EXPECT_EQ(controller->winCount, 3);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(losses, 0);
    // Three rounds of about 0.6 s flight and 1.5 s wait end near 6.4 s, short of the limit of 8;
    // four more seconds go past it.
    advance(4);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
}

TEST_F(Endless, SpawnCircleMakesACircleUnderTheThirdSlot) {
    column(3);
    // A bare named object is enough, because the check below only looks for that name under the
    // third slot.
    auto tmpl = world.assets().create<ObjectTemplate>(
        "circle", [](World& w, Transform* parent) { return w.createObject("Spawned", parent); });
    controller->circleTemplate = tmpl;
    begin();
    controller->SpawnCircle();
    ASSERT_NE(slot(2)->transform().find("Spawned"), nullptr);
}

} // namespace
