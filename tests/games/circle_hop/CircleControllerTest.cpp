/*
 * Exercises the circle script by itself: the outline and random arc it draws, its random speed,
 * the turn on each frame, and what contacts and the clean-up routine do. The game controller is
 * present but disabled, serving as a counter of border hits and as host for routines. A circle's
 * first frame draws a new arc and a new speed, so tests that need known values set them after that
 * frame, or call the drawing methods without running one. Time moves only when a test advances it.
 */
#include "tests/games/circle_hop/CircleHopFixture.h"

#include <cmath>
#include <set>

using namespace engine;
using game::cd_CircleController;

namespace {

class Circle : public test::CircleHop {
protected:
    // The controller only counts border hits here: it does not run a game.
    Circle() {
        makeController();
        // Contacts still reach a disabled controller: loseCount rises and stopMovingBall is set,
        // but no game logic moves anything in between.
        controller->setEnabled(false);
    }
    static LineRenderer* outlineOf(cd_CircleController* c) {
        return c->linesContener->getComponent<LineRenderer>();
    }
    // A small body that is not the ball.
    SceneObject* makeStone(Vec2 at) {
        SceneObject* stone = world.createObject("Stone");
        stone->transform().setPosition(at);
        // Without gravity the stone stays where a test puts it, so a contact comes from its
        // placement and not from a fall.
        stone->addComponent<Rigidbody2D>()->setGravityScale(0);
        stone->addComponent<CircleCollider2D>()->setRadius(0.1f);
        return stone;
    }
    // Degrees from straight up, counter-clockwise positive: an up axis of (-1, 0) gives atan2(1,
    // 0) = 90. The result wraps at 180, so differences hold only while the turn stays short of
    // that.
    static float angleOf(const Transform& t) {
        Vec3 up = t.up();
        return std::atan2(-up.x, up.y) * kRad2Deg;
    }
};

// The tolerance absorbs float rounding, since the sine of 180 degrees does not come out as exactly
// 0.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// ---- drawing ----

TEST_F(Circle, StartLogsTheAuthoredArcAndDrawsTheOutlineAndANewArc) {
    cd_CircleController* c = circle("c", {2, 1}, 4);
    frames(1);
    EXPECT_TRUE(log.contains("Pos count => 5"));
    LineRenderer* outline = outlineOf(c);
    // One point per degree, plus a repeat of the first that closes the ring.
    ASSERT_EQ(outline->positionCount(), 361);
    // Points are relative to the circle: it stands at (2, 1), yet its top is (0, 1).
    EXPECT_FALSE(outline->useWorldSpace);
    EXPECT_FLOAT_EQ(outline->startWidth, 0.1f);
    EXPECT_FLOAT_EQ(outline->endWidth, 0.1f);
    expectNear(outline->getPosition(0), {0, 1, 0});
    expectNear(outline->getPosition(90), {-1, 0, 0}); // counter-clockwise from the top
    expectNear(outline->getPosition(360), {0, 1, 0});
    // The speed draw: between 0.25 and 1.15 times the authored speed.
    EXPECT_GE(c->rotationSpeed, 1.0f);
    // With the authored speed of 4 the limits are 0.25 * 4 = 1 and 1.15 * 4 = 4.6.
    EXPECT_LE(c->rotationSpeed, 4.6f);
}

TEST_F(Circle, AnOutlineOfFourSegmentsHasFivePointsAtTheQuarters) {
    cd_CircleController* c = circle("c", {});
    // No frame has run, so the outline holds only what this call draws: radius 2 in four steps of
    // 90 degrees.
    c->DrawCircle(c->linesContener.get(), 2, 0.3f, 4);
    LineRenderer* outline = outlineOf(c);
    ASSERT_EQ(outline->positionCount(), 5);
    const Vec3 expected[] = {{0, 2, 0}, {-2, 0, 0}, {0, -2, 0}, {2, 0, 0}, {0, 2, 0}};
    for (int i = 0; i < 5; ++i)
        expectNear(outline->getPosition(i), expected[i]);
    EXPECT_FLOAT_EQ(outline->endWidth, 0.3f);
}

TEST_F(Circle, ArcsHoldTwoToEightyNinePointsFromTheTopOneDegreeApartOnLineAndCollider) {
    cd_CircleController* c = circle("c", {}, 0);
    // An odd start width, to show that drawing an arc sets the end width and leaves this one
    // alone.
    c->collisionLine->startWidth = 0.07f;
    std::set<int> counts;
    // There are 88 possible counts, 2 to 89. If the draw is even, each comes up about 34 times in
    // 3000, so both ends can be expected in the set.
    for (int draw = 0; draw < 3000; ++draw) {
        c->DrawRandomCollisionCircle();
        LineRenderer* line = c->collisionLine.get();
        int k = line->positionCount();
        counts.insert(k);
        ASSERT_GE(k, 2);
        ASSERT_LE(k, 89);
        ASSERT_EQ(c->myArcCollider->pointCount(), k);
        if (draw < 20) {
            for (int i = 0; i < k; ++i) {
                float a = static_cast<float>(i) * kDeg2Rad;
                expectNear(line->getPosition(i), {-std::sin(a), std::cos(a), 0});
                Vec2 p = c->myArcCollider->points()[static_cast<size_t>(i)];
                // The collider has to follow the line point for point, or the ball would hit where
                // no arc is seen.
                EXPECT_FLOAT_EQ(p.x, line->getPosition(i).x);
                EXPECT_FLOAT_EQ(p.y, line->getPosition(i).y);
            }
        }
    }
    EXPECT_TRUE(counts.count(2) && counts.count(89)) << "both ends of the draw are reachable";
    EXPECT_FALSE(c->collisionLine->useWorldSpace);
    EXPECT_FLOAT_EQ(c->collisionLine->startWidth, 0.07f);
    EXPECT_FLOAT_EQ(c->collisionLine->endWidth, 0.1f + 0.12f);
}

TEST_F(Circle, SegmentCountsThatMakeNoCircleAreErrorsAndDrawNothing) {
    cd_CircleController* c = circle("c", {});
    // Zero segments give no angle to step by. Both drawing methods log an error and leave their
    // line as it was: five authored points on the arc, none on the outline.
    c->segments = 0;
    c->DrawRandomCollisionCircle();
    c->DrawCircle(c->linesContener.get(), 1, 1, 0);
    EXPECT_EQ(log.errorCount(), 2u);
    EXPECT_EQ(c->collisionLine->positionCount(), 5);
    EXPECT_EQ(outlineOf(c)->positionCount(), 0);
    // Few segments: the draw's range is empty and the arc gets its two points.
    c->segments = 4;
    // Four segments make a step of 90 degrees, which puts the second point at (-1, 0).
    c->DrawRandomCollisionCircle();
    EXPECT_EQ(c->collisionLine->positionCount(), 2);
    expectNear(c->collisionLine->getPosition(1), {-1, 0, 0});
}

TEST_F(Circle, NextCircleLineGetsTwoPointsAndItsEnd) {
    cd_CircleController* c = circle("c", {});
    c->nextCircleLine->setPosition(0, {0.1f, 0.2f, 0});
    // Writes the far end only; the start set above has to survive.
    c->SetNextCircleLine({3, 4, 0});
    ASSERT_EQ(c->nextCircleLine->positionCount(), 2);
    expectNear(c->nextCircleLine->getPosition(0), {0.1f, 0.2f, 0});
    expectNear(c->nextCircleLine->getPosition(1), {3, 4, 0});
}

// ---- speed and rotation ----

TEST_F(Circle, SpeedDrawsCompoundAndKeepTheirSign) {
    cd_CircleController* c = circle("c", {});
    // The draw multiplies the current speed, so 0 stays 0 however often it is repeated.
    c->rotationSpeed = 0;
    for (int i = 0; i < 50; ++i)
        c->RandomRotationSpeed();
    EXPECT_EQ(c->rotationSpeed, 0.0f);
    c->rotationSpeed = -2;
    // For a negative speed the larger factor gives the lower limit: the first draw from -2 lands
    // between -2.3 and -0.5. Each draw starts from the last result, so the limits are multiplied
    // up as well.
    float low = -2, high = -2;
    for (int i = 0; i < 5; ++i) {
        c->RandomRotationSpeed();
        low *= 1.15f;
        high *= 0.25f;
        EXPECT_LT(c->rotationSpeed, 0.0f);
        // Both limits are negative, so 1.0001 here and 0.9999 below each widen the range a little
        // for rounding.
        EXPECT_GE(c->rotationSpeed, low * 1.0001f);
        EXPECT_LE(c->rotationSpeed, high * 0.9999f);
    }
}

// Where the arc's collider sits: with the line, on a sibling, or below the line's object.
enum class ColliderPlace { SameObject, Sibling, ChildOfLine };

class ArcTurn : public Circle, public ::testing::WithParamInterface<ColliderPlace> {};

TEST_P(ArcTurn, LineAndColliderTurnTogetherBySpeedDegreesAFrame) {
    cd_CircleController* c = circle("c", {1, 1}, 2, true);
    if (GetParam() != ColliderPlace::SameObject) {
        // A sibling has to be turned on its own, while a collider below the line already turns
        // with its parent; turning that one as well would double its angle.
        Transform* parent =
            GetParam() == ColliderPlace::Sibling ? &c->transform() : &c->collisionLine->transform();
        auto* edge = world.createObject("Arc collider", parent)->addComponent<EdgeCollider2D>();
        edge->setIsTrigger(true);
        // The old collider is switched off so that only the replacement is in play.
        c->myArcCollider->setEnabled(false);
        c->myArcCollider = edge;
    }
    frames(1); // start: the speed draw, and the first turn
    // Read after the first frame because the start replaces the authored 2. The drawn speed is at
    // most 2.3, so the whole turn stays near 25 degrees, far from the wrap in angleOf.
    const float speed = c->rotationSpeed;
    const float lineStart = angleOf(c->collisionLine->transform());
    const float colliderStart = angleOf(c->myArcCollider->transform());
    frames(10);
    EXPECT_NEAR(angleOf(c->collisionLine->transform()) - lineStart, 10 * speed, 1e-3f);
    EXPECT_NEAR(angleOf(c->myArcCollider->transform()) - colliderStart, 10 * speed, 1e-3f);
    EXPECT_NEAR(angleOf(c->myArcCollider->transform()), angleOf(c->collisionLine->transform()),
                1e-3f);
    EXPECT_NEAR(angleOf(c->transform()), 0, 1e-6f) << "the circle's own object never turns";
}

INSTANTIATE_TEST_SUITE_P(Places, ArcTurn,
                         ::testing::Values(ColliderPlace::SameObject, ColliderPlace::Sibling,
                                           ColliderPlace::ChildOfLine));

TEST_F(Circle, ANegativeSpeedTurnsClockwise) {
    // The draw keeps the sign: the speed lies between -3.45 and -0.75, so four frames turn the arc
    // by less than 14 degrees and the angle cannot wrap.
    cd_CircleController* c = circle("c", {}, -3, true);
    frames(1);
    float before = angleOf(c->collisionLine->transform());
    frames(3);
    EXPECT_LT(angleOf(c->collisionLine->transform()), before);
}

// ---- contacts ----

TEST_F(Circle, EveryTriggerContactIsABorderHitAndPausesTheTurningForOneSecond) {
    cd_CircleController* c = circle("c", {}, 1, true);
    frames(1);
    // Something other than the ball enters: the arc always passes the circle's top.
    SceneObject* stone = makeStone({0, 1});
    frames(2);
    EXPECT_TRUE(log.contains("Trigger"));
    EXPECT_EQ(controller->loseCount, 1);
    EXPECT_TRUE(controller->stopMovingBall);
    EXPECT_FALSE(c->enableRotation);
    // A second contact half a second later starts a second pause; the first one to end
    // turns the arc again.
    advance(0.5);
    // The stone has to leave and come back, because a contact that merely lasts does not report a
    // new entry.
    stone->transform().setPosition({5, 5, 0});
    frames(2);
    stone->transform().setPosition({0, 1, 0});
    frames(2);
    EXPECT_EQ(controller->loseCount, 2);
    // The first pause is now a full second old and the second about half that, so the turning
    // resumes while the second is still running.
    advance(0.5);
    EXPECT_TRUE(c->enableRotation);
}

TEST_F(Circle, APauseCutShortByHidingTheCircleLeavesTheArcTurningWhenShown) {
    cd_CircleController* c = circle("c", {}, 1, true);
    frames(1);
    makeStone({0, 1});
    frames(2);
    ASSERT_FALSE(c->enableRotation);
    c->object().setActive(false);
    advance(2);
    c->object().setActive(true);
    // Checked with no frame in between, so showing the circle must itself restore the turning that
    // the interrupted pause never gave back.
    EXPECT_TRUE(c->enableRotation);
}

TEST_F(Circle, APauseEndingWhileTheArcIsCleanedAwayLeavesItStill) {
    cd_CircleController* c = circle("c", {}, 1, true);
    frames(1);
    makeStone({0, 1});
    frames(2);
    c->enableRotation = false; // what the end of a course does, then the clean-up
    controller->startRoutine(c->CleanCollisionLine());
    // The one-second pause runs out within this time and must not switch the turning back on once
    // a clean-up has been started.
    advance(1.5);
    EXPECT_FALSE(c->enableRotation);
}

TEST_F(Circle, ASolidContactIsOnlyLogged) {
    cd_CircleController* c = circle("c", {}, 1, true);
    frames(1);
    // With the trigger flag off the contact is solid and takes the other handler, which neither
    // counts a hit nor pauses the arc.
    c->myArcCollider->setIsTrigger(false);
    makeStone({0, 1});
    frames(3);
    EXPECT_TRUE(log.contains("Collsion"));
    EXPECT_FALSE(log.contains("Trigger"));
    EXPECT_EQ(controller->loseCount, 0);
    EXPECT_TRUE(c->enableRotation);
}

TEST_F(Circle, CleaningAnArcOfThirtyPointsTakesSixSecondsAndTheColliderStillReports) {
    // Speed 0 stays 0 through the draw, so the arc keeps its first point at the top, where the
    // ball is placed at the end.
    cd_CircleController* c = circle("c", {}, 0);
    frames(1);
    std::vector<Vec2> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back({-std::sin(static_cast<float>(i) * kDeg2Rad),
                          std::cos(static_cast<float>(i) * kDeg2Rad)});
    // Line and collider get the same known points in place of the random arc, which makes the
    // duration predictable.
    c->collisionLine->setPositions(cd_CircleController::PointsTo3D(thirty));
    c->myArcCollider->setPoints(thirty);
    controller->startRoutine(c->CleanCollisionLine());
    // One point less every 0.2 second: two are left at 5.7 s, one from 5.8 s, and the
    // routine ends at 6 s.
    advance(5.7);
    EXPECT_EQ(c->collisionLine->positionCount(), 2);
    advance(0.2);
    EXPECT_EQ(c->collisionLine->positionCount(), 1);
    // At 5.9 s the last wait is still running, so the routine remains listed although no more
    // points will go.
    EXPECT_EQ(controller->routineCount(), 1u);
    advance(0.2);
    EXPECT_EQ(c->collisionLine->positionCount(), 1);
    EXPECT_EQ(controller->routineCount(), 0u);
    // Only the line shrinks. The collider keeps its 30 points, so a ball at the top still counts
    // as a border hit.
    EXPECT_EQ(c->myArcCollider->pointCount(), 30);
    makeBall({0, 1});
    frames(2);
    EXPECT_EQ(controller->loseCount, 1);
}

TEST_F(Circle, CleaningStopsQuietlyWhenTheCircleIsDestroyed) {
    cd_CircleController* c = circle("c", {}, 0);
    frames(1);
    // The controller hosts this routine, so it outlives the circle and has to notice on its next
    // step that the circle is gone.
    controller->startRoutine(c->CleanCollisionLine());
    frames(1);
    world.destroyImmediate(&c->object());
    advance(1);
    EXPECT_EQ(controller->routineCount(), 0u);
    EXPECT_EQ(log.errorCount(), 0u);
}

} // namespace
