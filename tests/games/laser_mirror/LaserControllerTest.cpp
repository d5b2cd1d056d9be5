/*
 * Casts single beams and runs whole boards of laser pieces to pin down what a beam reaches,
 * lights, recolours and draws. One group of tests calls CheckLaserRay directly on hand-placed
 * pieces; another lets frames() run the pieces so that kinds and light pass from one to the next.
 * The rest link pieces through nextLaser by hand to follow the switching off of a chain, or check
 * the look Init gives, the drag relays and the win and loss path. The fixture's world, log and
 * manager are shared by the steps of a test, so the loops over cases destroy their pieces before
 * the next round.
 */
#include "tests/games/laser_mirror/LaserFixture.h"

#include "framework/variables/AnimatorControllerVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/laser_mirror/mr_GoalController.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "speech/SpeechGlobalManager.h"

using namespace engine;
using game::mr_LaserController;

namespace {

using test::Kind;
using test::PieceLayout;

// Adds nothing to LaserBoard but the suite's name. GoogleTest builds a new fixture object for each
// TEST_F, so a test needs no clean-up for the sake of the next one.
class Beams : public test::LaserBoard {};

// ---- one beam: the walk of CheckLaserRay -------------------------------------------

struct WalkCase {
    const char* name;
    // The layouts are filled by position: cell, up direction, kind, source, goal, lit, then
    // draggable. A new field in the middle of PieceLayout would shift the meaning of the rows
    // below.
    PieceLayout caster; // at (0, 0), beam up
    PieceLayout target; // at (0, 3)
    bool dragging;
    // Expected.
    bool returnsTarget;
    // Expected enableProjectionLaser of the target after one cast. It is separate from the kind
    // because a dragged caster recolours the target without lighting it.
    bool targetLit;
    Kind targetKind;
    // False means both ends of the line are expected at zero, which is how a hidden beam is told
    // from a drawn one here.
    bool beamShown;
};

// One direct cast for each row with no frame run in between, so the results are those of
// CheckLaserRay alone. Lighting, recolouring and drawing are expected separately because they part
// ways: a dark source lights and recolours its target but draws no beam.
TEST_F(Beams, TheWalkOfOneBeam) {
    const WalkCase cases[] = {
        {"lit relay lights and recolours",
         {{0, 0}, {0, 1}, Kind::BLUE, false, false, true},
         {{0, 3}, {0, 1}, Kind::RED},
         false,
         true,
         true,
         Kind::BLUE,
         true},
        {"dark relay hides its beam and changes nothing",
         {{0, 0}, {0, 1}, Kind::BLUE, false, false, false},
         {{0, 3}, {0, 1}, Kind::RED},
         false,
         false,
         false,
         Kind::RED,
         false},
        {"dark source lights and recolours without a beam",
         {{0, 0}, {0, 1}, Kind::RED, true, false, false},
         {{0, 3}, {0, 1}, Kind::BLUE},
         false,
         true,
         true,
         Kind::RED,
         false},
        {"dragged piece lights nothing but passes its kind",
         {{0, 0}, {0, 1}, Kind::RED, false, false, true},
         {{0, 3}, {0, 1}, Kind::BLUE},
         true,
         true,
         false,
         Kind::RED,
         false},
        {"solid block is lit and keeps its kind",
         {{0, 0}, {0, 1}, Kind::RED, false, false, true},
         {{0, 3}, {0, 1}, Kind::SOLIDE},
         false,
         true,
         true,
         Kind::SOLIDE,
         true},
        {"locked piece is lit and keeps its kind",
         {{0, 0}, {0, 1}, Kind::RED, false, false, true},
         {{0, 3}, {0, 1}, Kind::BLUE, false, false, false, true, false},
         false,
         true,
         true,
         Kind::BLUE,
         true},
        {"a source is never lit by a beam but takes its kind",
         {{0, 0}, {0, 1}, Kind::RED, false, false, true},
         {{0, 3}, {0, 1}, Kind::BLUE, true},
         false,
         true,
         false,
         Kind::RED,
         true},
        {"transparent block passes its grey kind",
         {{0, 0}, {0, 1}, Kind::SOLIDE_TRANSPARENT, false, false, true},
         {{0, 3}, {0, 1}, Kind::BLUE},
         false,
         true,
         true,
         Kind::SOLIDE_TRANSPARENT,
         true},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        mr_LaserController* caster = piece("caster", c.caster);
        mr_LaserController* target = piece("target", c.target);
        // Set straight on the piece instead of through onBeginDrag, which would also switch off
        // the chain and relay the event.
        caster->draging = c.dragging;
        mr_LaserController* got = caster->CheckLaserRay();
        EXPECT_EQ(got, c.returnsTarget ? target : nullptr);
        // After a first cast the stored piece and the returned one agree. They can differ later,
        // when a cast finds no piece and nextLaser keeps the old one.
        EXPECT_EQ(caster->nextLaser.get(), c.returnsTarget ? target : nullptr);
        EXPECT_EQ(target->enableProjectionLaser, c.targetLit);
        EXPECT_EQ(target->currentType, c.targetKind);
        if (c.beamShown) {
            EXPECT_EQ(beamStart(caster), (Vec3{0, 0.5f, 0}));
            // The target's centre is at y = 3 and its collider's face lies 0.45 nearer, so the
            // beam ends at 3 - 0.45 = 2.55.
            EXPECT_NEAR(beamEnd(caster).y, 2.55f, 1e-4f); // to the target's near face
        } else {
            EXPECT_EQ(beamStart(caster), Vec3{});
            EXPECT_EQ(beamEnd(caster), Vec3{});
        }
        // Each row puts its pieces in the same two cells, so they must be gone at once or the next
        // row's beam could meet them.
        world.destroyImmediate(&caster->object());
        world.destroyImmediate(&target->object());
    }
    EXPECT_EQ(log.errorCount(), 0u);
}

// The tag of a collider without a piece decides whether it stops the beam: "Untagged" and
// "ValidePos" are passed through, "Mirroir" ends it.
TEST_F(Beams, OtherTagsLetTheBeamThroughAndWallsEndItKeepingTheLastPiece) {
    mr_LaserController* caster = piece("caster", {{0, 0}, {0, 1}, Kind::BLUE, false, false, true});
    mr_LaserController* behind = piece("behind", {{0, 3}, {0, 1}, Kind::RED});
    SceneObject* glass = block("glass", {0, 1}, "Untagged");
    SceneObject* marker = block("marker", {0, 2}, "ValidePos");
    // Both blocks, at y = 1 and y = 2, stand between the caster and the piece at y = 3, so
    // reaching it shows that neither tag stops the ray.
    EXPECT_EQ(caster->CheckLaserRay(), behind);
    EXPECT_NEAR(beamEnd(caster).y, 2.55f, 1e-4f);

    // A wall in front: the beam ends there and nextLaser keeps the piece it had.
    world.destroyImmediate(glass);
    block("wall", {0, 1}, "Mirroir");
    // The first cast lit this piece. The flag is cleared so that the check below can tell whether
    // the second cast lit it again from behind the wall.
    behind->enableProjectionLaser = false;
    EXPECT_EQ(caster->CheckLaserRay(), nullptr);
    EXPECT_NEAR(beamEnd(caster).y, 0.55f, 1e-4f);
    // The return value describes this cast, while nextLaser remembers the last piece found. Code
    // that reads nextLaser must not take it for what the beam hits now.
    EXPECT_EQ(caster->nextLaser.get(), behind);
    EXPECT_FALSE(behind->enableProjectionLaser);
    (void)marker;
}

// The piece a beam stops on is kept from frame to frame; every change of the scene
// that can change it is seen on the next cast.
TEST_F(Beams, ThePieceReachedFollowsChangesOfTheScene) {
    mr_LaserController* caster = piece("caster", {{0, 0}, {0, 1}, Kind::BLUE, false, false, true});
    mr_LaserController* target = piece("target", {{0, 2}, {0, 1}, Kind::RED});
    // The collider sits on a child object named after its piece. The test holds on to that child
    // because it will outlive the component and change parents.
    engine::Transform* collider = target->transform().find("target collider");
    ASSERT_NE(collider, nullptr);
    SceneObject* stop = &collider->object();
    ASSERT_EQ(caster->CheckLaserRay(), target);
    // The second cast runs with a result already kept from the first, so the changes below are
    // tried against a remembered piece.
    ASSERT_EQ(caster->CheckLaserRay(), target);

    // The piece destroyed: its collider is a wall.
    SceneObject* holder = &target->object();
    // Only the component is destroyed. Its object and the child collider stay in the beam's way,
    // so a remembered piece would now be a dead one.
    world.destroyImmediate(target);
    EXPECT_EQ(caster->CheckLaserRay(), nullptr);
    // A new piece on the object: that one.
    auto* again = holder->addComponent<mr_LaserController>();
    // A remembered "no piece here" has to give way too: the collider has not moved, but a parent
    // of it carries a piece again.
    EXPECT_EQ(caster->CheckLaserRay(), again);
    // The collider moved under another piece, then out of every piece.
    mr_LaserController* other = piece("other", {{3, 3}, {0, 1}, Kind::RED});
    // The new parent stands at (3, 3), off the beam's line, yet the beam still reaches the
    // collider. The reparenting therefore keeps its world position, and the piece is found through
    // the collider's parents.
    stop->transform().setParent(&other->transform());
    EXPECT_EQ(caster->CheckLaserRay(), other);
    stop->transform().setParent(nullptr);
    EXPECT_EQ(caster->CheckLaserRay(), nullptr);
}

// A piece keeps its ray while it stands still: moving what holds it, turning it or
// starting its beam further out casts anew.
TEST_F(Beams, TheRayIsWorkedOutAgainWhenThePieceOrWhatHoldsItMoves) {
    // The caster hangs under this object so that it can be moved in the world without its own
    // local position changing.
    SceneObject* holder = world.createObject("holder");
    mr_LaserController* caster = piece("caster", {{0, 0}, {0, 1}, Kind::BLUE, false, false, true});
    caster->transform().setParent(&holder->transform());
    mr_LaserController* above = piece("above", {{0, 3}});
    mr_LaserController* aboveMoved = piece("above moved", {{2, 4}});
    mr_LaserController* near = piece("near", {{4, 0}});
    mr_LaserController* far = piece("far", {{7, 0}});
    EXPECT_EQ(caster->CheckLaserRay(), above);
    EXPECT_EQ(caster->CheckLaserRay(), above);
    // Carries the caster from x = 0 to x = 2. Its upward ray now misses the piece at (0, 3) and
    // meets the one at (2, 4), whose near face is at 4 - 0.45 = 3.55.
    holder->transform().setPosition({2, 0, 0});
    EXPECT_EQ(caster->CheckLaserRay(), aboveMoved);
    EXPECT_NEAR(beamEnd(caster).y, 3.55f, 1e-4f);
    caster->transform().setUp({1, 0});
    EXPECT_EQ(caster->CheckLaserRay(), near);
    // The ray now starts at x = 2 + 2.5 = 4.5, just past the far side of the piece centred on x =
    // 4, which reaches to 4.45.
    caster->minLaserDist = 2.5f; // starts beyond "near"
    EXPECT_EQ(caster->CheckLaserRay(), far);
    // Beam points are in the caster's own space, with y along its up axis. From x = 2 to the piece
    // at x = 7 is 5, less 0.45 gives 4.55, though the beam runs sideways in the world.
    EXPECT_NEAR(beamEnd(caster).y, 4.55f, 1e-4f);
}

// Meeting nothing differs from being dark: a dark relay has its line set to zero, while a lit one
// that finds no collider leaves both the line and nextLaser as they were.
TEST_F(Beams, ABeamThatMeetsNothingKeepsItsLastDrawing) {
    mr_LaserController* caster = piece("caster", {{0, 0}, {0, 1}, Kind::BLUE, false, false, true});
    mr_LaserController* target = piece("target", {{0, 3}, {0, 1}, Kind::RED});
    ASSERT_EQ(caster->CheckLaserRay(), target);
    caster->transform().setUp({1, 0}); // nothing to the right
    EXPECT_EQ(caster->CheckLaserRay(), nullptr);
    // Still the 2.55 of the earlier cast. The point is local to the caster, so turning the piece
    // does not change the number.
    EXPECT_NEAR(beamEnd(caster).y, 2.55f, 1e-4f);
    EXPECT_EQ(caster->nextLaser.get(), target);
}

TEST_F(Beams, TheRayRunsAlongTheUpAxisWhateverMaxLaserDistHolds) {
    // With 0 the piece three cells ahead is still reached, and with -5 the ray does not flip
    // towards the piece behind. The field sets neither the reach nor the direction.
    for (float length : {0.0f, -5.0f}) {
        SCOPED_TRACE(length);
        mr_LaserController* caster =
            piece("caster", {{0, 0}, {0, 1}, Kind::BLUE, false, false, true});
        mr_LaserController* ahead = piece("ahead", {{0, 3}, {0, 1}, Kind::RED});
        mr_LaserController* behind = piece("behind", {{0, -3}, {0, 1}, Kind::RED});
        caster->maxLaserDist = length;
        EXPECT_EQ(caster->CheckLaserRay(), ahead);
        EXPECT_TRUE(ahead->enableProjectionLaser);
        EXPECT_FALSE(behind->enableProjectionLaser);
        EXPECT_NEAR(beamEnd(caster).y, 2.55f, 1e-4f);
        for (auto* p : {caster, ahead, behind})
            world.destroyImmediate(&p->object());
    }
}

// Being lit and casting are separate: the solid block takes the light of the source but sends none
// on, so the piece in line behind it stays dark and blue.
TEST_F(Beams, ASolidBlockCastsNothingAndItsBeamStaysHiddenAndBlack) {
    piece("source", {{0, 0}, {0, 1}, Kind::RED, true, false, true});
    mr_LaserController* solid = piece("solid", {{0, 3}, {0, 1}, Kind::SOLIDE});
    mr_LaserController* after = piece("after", {{0, 6}, {0, 1}, Kind::BLUE});
    frames(3);
    EXPECT_TRUE(solid->enableProjectionLaser);
    EXPECT_EQ(solid->currentType, Kind::SOLIDE);
    // Null although the block is lit and another piece stands straight ahead of it at y = 6.
    EXPECT_EQ(solid->CheckLaserRay(), nullptr);
    EXPECT_EQ(beamStart(solid), Vec3{});
    EXPECT_EQ(beamEnd(solid), Vec3{});
    EXPECT_EQ(solid->laserLine->startColor, Color::black());
    EXPECT_EQ(solid->laserLine->endColor, Color::black());
    EXPECT_FALSE(after->enableProjectionLaser);
    EXPECT_EQ(after->currentType, Kind::BLUE);
}

// ---- chains over frames ---------------------------------------------------------------

TEST_F(Beams, KindsTravelAlongAChainAndStopAtALockedPiece) {
    // source (blue) → relay (red) → locked transparent → relay (blue) → goal (red),
    // laid out in a snake so the beams turn.
    mr_LaserController* source = piece("source", {{0, 0}, {0, 1}, Kind::BLUE, true, false, true});
    // Each up direction aims at the next piece: right from (0, 2) to (2, 2), up to (2, 4), left to
    // (0, 4).
    mr_LaserController* first = piece("first", {{0, 2}, {1, 0}, Kind::RED});
    mr_LaserController* locked = piece(
        "locked", {{2, 2}, {0, 1}, Kind::SOLIDE_TRANSPARENT, false, false, false, true, false});
    mr_LaserController* second = piece("second", {{2, 4}, {-1, 0}, Kind::BLUE});
    mr_LaserController* goal = piece("goal", {{0, 4}, {0, 1}, Kind::RED, false, true});
    block("top wall", {0, 7}, "Mirroir");
    // Five pieces need at most five frames, so six leaves one to spare.
    frames(6); // a chain of n pieces may take n frames
    EXPECT_EQ(source->nextLaser.get(), first);
    EXPECT_EQ(first->currentType, Kind::BLUE);
    EXPECT_TRUE(first->enableProjectionLaser);
    EXPECT_EQ(locked->currentType, Kind::SOLIDE_TRANSPARENT);
    // The locked piece keeps its own kind and hands that one on, so blue ends there. The two
    // pieces after it, blue and red at first, both turn transparent.
    EXPECT_EQ(second->currentType, Kind::SOLIDE_TRANSPARENT);
    EXPECT_EQ(goal->currentType, Kind::SOLIDE_TRANSPARENT);
    EXPECT_TRUE(goal->enableProjectionLaser);
    // The line takes its colour from the current kind, not the one the piece was laid out with:
    // this one began blue and draws grey.
    EXPECT_EQ(second->laserLine->startColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(first->laserLine->endColor, kBlue);
}

TEST_F(Beams, AGoalLitRedShowsRedAndPublishesIt) {
    piece("source", {{0, 0}, {0, 1}, Kind::RED, true, false, true});
    // Laid out blue, so any red seen on it or in goalColor must have come with the beam.
    mr_LaserController* goal = piece("goal", {{0, 3}, {0, 1}, Kind::BLUE, false, true});
    frames(2);
    EXPECT_EQ(goal->currentType, Kind::RED);
    EXPECT_EQ(goal->myBackgroundRenderer->color, kRed);
    EXPECT_EQ(goal->myBorderRenderer->color, kRed);
    EXPECT_EQ(goalColor->Value(), kRed);
}

// ---- switching chains off ---------------------------------------------------------------

TEST_F(Beams, DisableNextLaserDarkensTheChainButClearsOnlyTheCallersSlot) {
    // The links are set by hand and no frame is run, so no cast rewrites nextLaser and the walk
    // follows exactly a, b, s, c.
    mr_LaserController* a = piece("a", {{0, 0}});
    mr_LaserController* b = piece("b", {{1, 0}});
    mr_LaserController* s = piece("s", {{2, 0}, {0, 1}, Kind::BLUE, true, false, true});
    mr_LaserController* c = piece("c", {{3, 0}});
    a->nextLaser = b;
    b->nextLaser = s;
    s->nextLaser = c;
    for (auto* p : {b, c})
        p->enableProjectionLaser = true;
    a->DisableNextLaser(a->nextLaser);
    EXPECT_FALSE(a->nextLaser);
    EXPECT_FALSE(b->enableProjectionLaser);
    EXPECT_TRUE(s->enableProjectionLaser); // a source keeps its light
    // The walk goes on past the source: s keeps its light, but the piece behind it is still
    // switched off.
    EXPECT_FALSE(c->enableProjectionLaser);
    // Only a's own slot is emptied. The links further along stay, so a later walk can still follow
    // them.
    EXPECT_EQ(b->nextLaser.get(), s);
    EXPECT_EQ(s->nextLaser.get(), c);
    EXPECT_EQ(a->countLimitNextLaser, 3); // one step per piece
}

// p and q point at each other, so the chain has no end of its own. The counter on the piece that
// started the walk is what stops it.
TEST_F(Beams, OnACycleTheCounterEndsTheWalkAndOnlyRotateResetsIt) {
    mr_LaserController* r = piece("r", {{0, 0}});
    mr_LaserController* p = piece("p", {{0, 2}});
    mr_LaserController* q = piece("q", {{0, 4}});
    p->nextLaser = q;
    q->nextLaser = p;
    r->nextLaser = p;
    r->DisableNextLaser(r->nextLaser);
    // The counter rises by one for each piece visited, counting p and q again on every lap, and
    // the walk goes no further once it reaches 16.
    EXPECT_EQ(r->countLimitNextLaser, 16);

    // Past the limit a call switches off only the first piece behind.
    p->enableProjectionLaser = q->enableProjectionLaser = true;
    // The call before emptied this slot, so it has to be filled again before each new walk.
    r->nextLaser = p;
    r->DisableNextLaser(r->nextLaser);
    EXPECT_FALSE(p->enableProjectionLaser);
    EXPECT_TRUE(q->enableProjectionLaser);
    // The count carries over between calls: 16 plus one step gives 17, which is past the limit, so
    // the walk ends at p and q keeps its light.
    EXPECT_EQ(r->countLimitNextLaser, 17);

    r->nextLaser = p;
    r->Rotate();
    // Without the reset the count would be 18. Rotate puts it back to zero and then walks the
    // cycle, which ends at 16 once more.
    EXPECT_EQ(r->countLimitNextLaser, 16); // reset, then a full walk again
}

TEST_F(Beams, RotateTurnsClockwiseAndSwitchesOffTheChain) {
    mr_LaserController* r = piece("r", {{0, 0}});
    mr_LaserController* next = piece("next", {{0, 2}});
    r->nextLaser = next;
    next->enableProjectionLaser = true;
    // A marker value: it shows that a refused turn leaves the counter alone, and later that an
    // accepted one resets it.
    r->countLimitNextLaser = 7;
    r->enableRotationControl = false;
    r->Rotate();
    // With rotation control off, Rotate changes nothing at all: not the counter, the direction or
    // the light of the next piece.
    EXPECT_EQ(r->countLimitNextLaser, 7);
    EXPECT_NEAR(r->transform().up().y, 1, 1e-5f);
    EXPECT_TRUE(next->enableProjectionLaser);

    r->enableRotationControl = true;
    r->Rotate();
    EXPECT_NEAR(r->transform().up().x, 1, 1e-5f); // up turned to the right
    EXPECT_FALSE(next->enableProjectionLaser);
    EXPECT_FALSE(r->nextLaser);
    // Reset from 7 to 0, then one step for the single piece behind. Without the reset it would be
    // 8.
    EXPECT_EQ(r->countLimitNextLaser, 1);
}

// The setter acts on a relay but is ignored by a source, so code that darkens a chain can call it
// on any piece without testing its role.
TEST_F(Beams, SetProjectionLaserLeavesSourcesAlone) {
    mr_LaserController* relay = piece("relay", {{0, 0}});
    mr_LaserController* source = piece("source", {{1, 0}, {0, 1}, Kind::BLUE, true, false, true});
    relay->SetProjectionLaser(true);
    source->SetProjectionLaser(false);
    EXPECT_TRUE(relay->enableProjectionLaser);
    EXPECT_TRUE(source->enableProjectionLaser);
}

// ---- appearance ---------------------------------------------------------------------------

struct LookCase {
    const char* name;
    PieceLayout layout;
    // Chooses between the two looks of a plain relay: the rows at 45 and 46 degrees expect
    // different icons and body sprites. Sources and goals keep their own look even at 90.
    float rotationAmount;
    // The background colour is also the one expected on the border.
    Color body, background;
    int icon; // index into the fixture's sprites; -1 none
    bool arrowShown, backgroundShown, screwsShown, blinks;
    // Whether the body is expected to show sprites[4], the sprite for pieces that turn by more
    // than 45 degrees at a time.
    bool turnedSprite;
};

// Role comes before kind: the source and the goal are laid out red but expect a cyan body and a
// blue background. The screws are expected only on the row whose piece cannot be dragged.
TEST_F(Beams, InitGivesEachRoleItsLook) {
    const Color cyan{0, 1, 1, 1}, white = Color::white(), grey{0.5f, 0.5f, 0.5f, 1};
    const LookCase cases[] = {
        {"source",
         {{0, 0}, {0, 1}, Kind::RED, true},
         90,
         cyan,
         kBlue,
         1,
         true,
         true,
         false,
         true,
         false},
        {"goal",
         {{0, 0}, {0, 1}, Kind::RED, false, true},
         90,
         cyan,
         kBlue,
         3,
         false,
         true,
         false,
         true,
         false},
        {"blue relay at 45",
         {{0, 0}, {0, 1}, Kind::BLUE},
         45,
         kBlue,
         kBlue,
         2,
         true,
         true,
         false,
         false,
         false},
        {"red relay at 46",
         {{0, 0}, {0, 1}, Kind::RED},
         46,
         kRed,
         kRed,
         0,
         true,
         true,
         false,
         false,
         true},
        {"solid",
         {{0, 0}, {0, 1}, Kind::SOLIDE},
         90,
         Color::black(),
         kGray,
         -1,
         false,
         true,
         false,
         false,
         true},
        {"transparent, fixed",
         {{0, 0}, {0, 1}, Kind::SOLIDE_TRANSPARENT, false, false, false, false},
         90,
         grey,
         kGray,
         -1,
         false,
         false,
         true,
         false,
         true},
    };
    (void)white;
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        mr_LaserController* p = piece("p", c.layout);
        p->rotationAmount = c.rotationAmount;
        // Tilts the piece so that the upright check on the icon below means something: Init has to
        // turn the icon back against its parent.
        p->transform().setEulerAngles({0, 0, 30});
        // Starts the icon on a sprite that no row expects there, so a row with -1 shows that Init
        // clears it and the others that Init replaces it.
        p->myIconRenderer->sprite = sprites[4];
        // Called by hand because the rotation amount and the tilt were set after the piece was
        // made.
        p->Init();
        EXPECT_EQ(p->myBodyRenderer->color, c.body);
        EXPECT_EQ(p->myBackgroundRenderer->color, c.background);
        EXPECT_EQ(p->myBorderRenderer->color, c.background);
        EXPECT_EQ(p->myIconRenderer->sprite,
                  c.icon < 0 ? nullptr : sprites[static_cast<size_t>(c.icon)]);
        EXPECT_EQ(p->myDirectionRenderer->enabled(), c.arrowShown);
        EXPECT_EQ(p->myBackgroundRenderer->enabled(), c.backgroundShown);
        EXPECT_EQ(p->myBorderRenderer->enabled(), c.backgroundShown);
        EXPECT_EQ(p->myScrewsObject->activeSelf(), c.screwsShown);
        EXPECT_EQ(p->myAnimator->getBool("Blink"), c.blinks);
        EXPECT_EQ(p->myBodyRenderer->sprite == sprites[4], c.turnedSprite);
        EXPECT_NEAR(p->myIconRenderer->transform().up().y, 1, 1e-5f); // upright
        EXPECT_EQ(p->laserLine->getPosition(1), Vec3{});
        world.destroyImmediate(&p->object());
    }
}

// Five frames would log five errors if the missing line were reported on each one; a single entry
// shows that the report is made once for the piece.
TEST_F(Beams, AMissingRendererIsReportedOnceAndTheRestRuns) {
    mr_LaserController* p = piece("bare", {{0, 0}, {0, 1}, Kind::BLUE, false, false, true});
    piece("next", {{0, 2}});
    p->laserLine = nullptr;
    frames(5);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.containsError("mr_LaserController 'bare': laserLine is not set"));
    // The cast still found and stored its neighbour, so a beam that cannot be drawn does not stop
    // the chain from working.
    EXPECT_TRUE(p->nextLaser);
}

// ---- drags and the small parts --------------------------------------------------------------

TEST_F(Beams, DragReactionsSwitchOffTheChainAndRelayOnlyForDraggablePieces) {
    std::vector<std::string> relayed;
    manager->onPointerDrag.add(
        [&](PointerEventData* e) { relayed.push_back(cat("drag ", e->position.x)); });
    manager->onPointerDraging.add(
        [&](PointerEventData* e) { relayed.push_back(cat("moving ", e->position.x)); });
    manager->onPointerDrop.add(
        [&](PointerEventData* e) { relayed.push_back(cat("drop ", e->position.x)); });
    // Lit but not draggable, to separate the two effects of a drag handler: switching off the
    // chain and passing the event to the manager.
    mr_LaserController* fixed =
        piece("fixed", {{0, 0}, {0, 1}, Kind::BLUE, false, false, true, false});
    mr_LaserController* next = piece("next", {{0, 2}});
    fixed->nextLaser = next;
    next->enableProjectionLaser = true;
    auto ev = event({0.5f, 0.5f});
    PointerEventData& e = *ev;
    fixed->onBeginDrag(e);
    fixed->onDrag(e);
    fixed->onEndDrag(e);
    EXPECT_TRUE(relayed.empty());
    // The chain goes dark even though nothing was relayed, so the switching off does not depend on
    // dragable.
    EXPECT_FALSE(next->enableProjectionLaser);

    fixed->dragable = true;
    fixed->onBeginDrag(e);
    fixed->onDrag(e);
    fixed->onEndDrag(e);
    // One entry from each handler, in calling order. The 550 is the screen x that the fixture's
    // event gives for the board point (0.5, 0.5).
    EXPECT_EQ(relayed, (std::vector<std::string>{"drag 550", "moving 550", "drop 550"}));
}

TEST_F(Beams, GoalTextAndManagerReset) {
    SceneObject* o = world.createObject("goal text");
    auto* text = o->addComponent<Text>();
    auto* goal = o->addComponent<game::mr_GoalController>();
    goal->levelComplet_text = text;
    goal->LevelComplete();
    EXPECT_EQ(text->text, "Bravo !");
    goal->levelComplet_text = nullptr;
    // With no text set, the call must log an error naming the object and return instead of using
    // the null pointer.
    goal->LevelComplete();
    EXPECT_TRUE(log.containsError("mr_GoalController 'goal text': levelComplet_text is not set"));

    manager->moves = 4;
    manager->timeSecoundSpend = 12;
    // Enabling the manager zeroes both counters, so values left from an earlier board do not carry
    // into the next one.
    manager->onEnable();
    EXPECT_EQ(manager->moves, 0);
    EXPECT_EQ(manager->timeSecoundSpend, 0);
}

TEST_F(Beams, WinAndLossGoThroughTheMissionFlow) {
    auto* missions = world.assets().create<game::MissionManager>("missions");
    auto* mission = world.assets().create<game::MissionData>("mission");
    // The mission flow reports its result here: 1 after a win and -1 after a loss.
    mission->gameState = world.assets().create<game::IntVariable>("gameState");
    auto* sequencer = world.assets().create<game::SpeechGlobalManager>("sequencer");
    sequencer->autoSpeechAnimatorController =
        world.assets().create<game::AnimatorControllerVariable>("auto");
    missions->m_SpeechGlobalManager = sequencer;
    missions->currentMissionData = mission;
    auto* winSpeech = world.assets().create<AnimatorController>("win speech");
    auto* lossSpeech = world.assets().create<AnimatorController>("loss speech");
    manager->m_MissionManager = missions;
    manager->AIOnWinSpeech = winSpeech;
    manager->AIOnLooseSpeech = lossSpeech;
    log.clear(); // what the assets said when enabled half-wired
    int stateWhenRaised = 0;
    // Reads the state from inside the win event. Checking it after Win() returns could not show
    // whether it was written before or after the listeners ran.
    win->RegisterDelegate(Delegate<>::make([&] { stateWhenRaised = mission->gameState->Value(); }));

    manager->Win();
    EXPECT_EQ(sequencer->autoSpeechAnimatorController->Value(), winSpeech);
    EXPECT_EQ(stateWhenRaised, 1); // the state is written before the event
    EXPECT_EQ(wins, 1);
    // Follows the win on the same mission, so the loss must overwrite both the speech controller
    // and the state, not just fill empty ones.
    manager->Loose();
    EXPECT_EQ(sequencer->autoSpeechAnimatorController->Value(), lossSpeech);
    EXPECT_EQ(mission->gameState->Value(), -1);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(log.errorCount(), 0u);
}

} // namespace
