#include "tests/games/laser_mirror/LaserFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "framework/utilities/FlashMark.h"

using namespace engine;
using game::mr_LaserController;

namespace {

using test::Kind;
using test::PieceLayout;

// A board played through the event system: presses, moves and releases of the
// pointer reach the pieces as drags, which the pieces relay to the board controller.
class Board : public test::LaserBoard {
protected:
    Board() {
        world.find("Main Camera")->addComponent<Physics2DRaycaster>();
        world.createObject("EventSystem")->addComponent<EventSystem>();
    }
    // A goal far from the action, so that every check after a move has one.
    mr_LaserController* farGoal() {
        return piece("goal", {{7, 7}, {0, 1}, Kind::RED, false, true});
    }
    game::mr_PlayerController* play() {
        game::mr_PlayerController* b = board();
        frames(1); // Init of the board and the pieces
        b->StartGame();
        return b;
    }
    void press(Vec2 w) {
        world.input().pointerDown(screen(w));
        frames(1);
    }
    void move(Vec2 w) {
        world.input().pointerMove(screen(w));
        frames(1);
    }
    void release(Vec2 w) {
        world.input().pointerUp(screen(w));
        frames(1);
    }
    // Press on `from`, slide in small steps (the drag begins on the piece), release on `to`.
    // A release on the start cell is made a little aside, so that a drag takes place.
    void dragPiece(Vec2 from, Vec2 to) {
        if (to == from)
            to = from + Vec2{0.3f, 0};
        press(from);
        move(from + (to - from) * 0.2f);
        move(to);
        release(to);
    }
    Vec2 cellOf(const mr_LaserController* p) {
        Vec2 a = at(p);
        return {std::floor(a.x), std::floor(a.y)};
    }
};

// ---- the drop rule ------------------------------------------------------------------------

struct DropCase {
    const char* name;
    Vec2 target; // cell of the release
    Vec2 ends;   // cell where the piece ends
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropRule : public Board, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropRule, MovesOnlyToAFreeEdgeNeighbour) {
    // The dragged piece at (2, 2); around it: right empty, up a marker, left another
    // piece, down a wall.
    farGoal();
    mr_LaserController* p = piece("p", {{2, 2}});
    marker({2, 3});
    piece("left", {{1, 2}});
    block("wall", {2, 1}, "Mirroir");
    play();
    const DropCase& c = GetParam();
    dragPiece(centre({2, 2}), centre(c.target));
    advance(1.0);
    EXPECT_EQ(cellOf(p), c.ends);
    EXPECT_EQ(at(p), centre(c.ends)); // on the cell centre, at depth 0
    EXPECT_EQ(p->transform().position().z, 0.0f);
    EXPECT_FALSE(p->draging);
    EXPECT_EQ(log.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, DropRule,
                         ::testing::Values(DropCase{"empty right", {3, 2}, {3, 2}},
                                           DropCase{"marker up", {2, 3}, {2, 3}},
                                           DropCase{"piece left", {1, 2}, {2, 2}},
                                           DropCase{"wall down", {2, 1}, {2, 2}},
                                           DropCase{"same cell", {2, 2}, {2, 2}},
                                           DropCase{"diagonal", {3, 3}, {2, 2}},
                                           DropCase{"two cells away", {4, 2}, {2, 2}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST_F(Board, APieceStandingOnAMarkerStillBlocksTheCell) {
    farGoal();
    mr_LaserController* p = piece("p", {{2, 2}});
    marker({3, 2});
    piece("on marker", {{3, 2}});
    play();
    dragPiece(centre({2, 2}), centre({3, 2}));
    advance(1.0);
    EXPECT_EQ(cellOf(p), (Vec2{2, 2}));
}

// ---- markers and the press ---------------------------------------------------------------------

TEST_F(Board, APressShowsTheFreeMarkersAroundThePieceAndTheReleaseHidesThem) {
    farGoal();
    piece("p", {{2, 2}});
    SpriteRenderer* up = marker({2, 3});
    SpriteRenderer* right = marker({3, 2});
    SpriteRenderer* far = marker({5, 5});
    auto* b = play();
    press(centre({2, 2}));
    ASSERT_EQ(b->validePos.size(), 2u);
    EXPECT_EQ(b->validePos[0].get(), up); // up, down, right, left
    EXPECT_EQ(b->validePos[1].get(), right);
    EXPECT_EQ(up->color, (Color{0.7317352f, 1, 1, 1}));
    EXPECT_TRUE(up->object().getComponent<Animator>()->getBool("Blink"));
    EXPECT_EQ(far->color, Color::white());
    EXPECT_TRUE(mask->getBool("Visible"));
    release(centre({2, 2}));
    EXPECT_EQ(up->color, Color::white());
    EXPECT_FALSE(right->object().getComponent<Animator>()->getBool("Blink"));
    EXPECT_FALSE(mask->getBool("Visible"));
}

TEST_F(Board, AFixedPieceCanBePressedAndAnswersButShowsNoCellAndDoesNotMove) {
    farGoal();
    mr_LaserController* fixed =
        piece("fixed", {{2, 2}, {0, 1}, Kind::BLUE, false, false, false, false});
    marker({3, 2});
    auto* b = play();
    engine::SceneObject* lockObject = world.createObject("locked");
    auto* lock = lockObject->addComponent<game::FlashMark>();
    lock->look = lockObject->addComponent<engine::SpriteRenderer>();
    int answered = 0;
    b->lockedMark = lock;
    b->onLockedPiecePressed.add([&] { ++answered; });
    press(centre({2, 2}));
    EXPECT_EQ(b->dragingObject.get(), fixed);
    EXPECT_FALSE(fixed->draging);
    // The press is answered on the piece.
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(lock->look->enabled());
    EXPECT_EQ(lockObject->transform().position().xy(), fixed->transform().position().xy());
    EXPECT_TRUE(b->validePos.empty());
    EXPECT_FALSE(mask->getBool("Visible"));
    move(centre({2.5f, 2}));
    move(centre({3, 2}));
    release(centre({3, 2}));
    advance(1.0);
    EXPECT_EQ(cellOf(fixed), (Vec2{2, 2}));
}

TEST_F(Board, NothingIsPickedBeforeTheGameStarts) {
    farGoal();
    piece("p", {{2, 2}});
    auto* b = board();
    frames(1);
    press(centre({2, 2}));
    EXPECT_FALSE(b->dragingObject);
}

TEST_F(Board, AnUnsetGameStartedFlagIsReportedOnceAndPicksNothing) {
    farGoal();
    piece("p", {{2, 2}});
    manager->IsGameStarted = nullptr;
    auto* b = board();
    frames(5);
    press(centre({2, 2}));
    EXPECT_FALSE(b->dragingObject);
    EXPECT_EQ(log.errorCount(), 1u);
}

// ---- the goal -----------------------------------------------------------------------------------

TEST_F(Board, ALitBlueGoalWinsAtTheFirstCheckAfterAMove) {
    piece("source", {{0, 0}, {0, 1}, Kind::BLUE, true, false, true});
    mr_LaserController* goal = piece("goal", {{0, 2}, {0, 1}, Kind::RED, false, true});
    mr_LaserController* other = piece("other", {{4, 4}});
    auto* b = play();
    frames(3);
    ASSERT_TRUE(goal->enableProjectionLaser);
    ASSERT_EQ(goal->currentType, Kind::BLUE);
    EXPECT_EQ(wins, 0);                        // the goal is examined only after a move
    dragPiece(centre({4, 4}), centre({4, 4})); // even a drop that moves nothing counts
    advance(0.3);
    EXPECT_EQ(wins, 0);
    advance(0.4);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(other->dragable);
    EXPECT_FALSE(goal->dragable);
    EXPECT_EQ(b->routineCount(), 0u); // the timer stopped with the win
    advance(manager->timeSecoundLimit + 1.0);
    EXPECT_EQ(losses, 0);
}

TEST_F(Board, GoalsLitByOtherKindsDoNotWin) {
    for (Kind k : {Kind::RED, Kind::SOLIDE_TRANSPARENT}) {
        SCOPED_TRACE(static_cast<int>(k));
        piece("source", {{0, 0}, {0, 1}, k, true, false, true});
        mr_LaserController* goal = piece("goal", {{0, 2}, {0, 1}, Kind::BLUE, false, true});
        piece("other", {{4, 4}});
        auto* b = play();
        dragPiece(centre({4, 4}), centre({4, 5}));
        advance(1.0);
        EXPECT_TRUE(goal->enableProjectionLaser);
        EXPECT_EQ(goal->currentType, k);
        EXPECT_EQ(wins, 0);
        for (auto& p : b->laserList)
            world.destroyImmediate(&p->object());
        world.destroyImmediate(&b->object());
        started->SetValue(false);
    }
}

TEST_F(Board, ATapWithoutADragLeavesThePieceLightingTheChain) {
    piece("source", {{0, 0}, {0, 1}, Kind::BLUE, true, false, true});
    // A locked red relay: the goal it lights turns red and the game goes on.
    mr_LaserController* relay =
        piece("relay", {{0, 2}, {1, 0}, Kind::RED, false, false, false, true, false});
    mr_LaserController* goal = piece("goal", {{2, 2}, {0, 1}, Kind::RED, false, true});
    auto* b = play();
    frames(3);
    ASSERT_TRUE(goal->enableProjectionLaser);
    press(centre({0, 2}));
    EXPECT_EQ(b->dragingObject.get(), relay);
    EXPECT_TRUE(relay->draging);
    release(centre({0, 2}));
    EXPECT_FALSE(relay->draging);
    // The next move darkens every piece; the tapped relay lights the goal again.
    dragPiece(centre({0, 0}), centre({1, 0}));
    dragPiece(centre({1, 0}), centre({0, 0}));
    advance(1.0);
    EXPECT_TRUE(goal->enableProjectionLaser);
    EXPECT_NE(beamEnd(relay), Vec3{});
    // A real drag still moves the piece: the release does not end it before the drop.
    dragPiece(centre({0, 2}), centre({0, 3}));
    advance(1.0);
    EXPECT_EQ(cellOf(relay), (Vec2{0, 3}));
}

TEST_F(Board, AMoveRelightsTheBeamsFromTheSources) {
    piece("source", {{0, 0}, {0, 1}, Kind::BLUE, true, false, true});
    mr_LaserController* relay = piece("relay", {{0, 2}, {1, 0}, Kind::RED});
    mr_LaserController* goal = piece("goal", {{2, 3}, {0, 1}, Kind::RED, false, true});
    play();
    frames(2);
    ASSERT_TRUE(relay->enableProjectionLaser);
    ASSERT_FALSE(goal->enableProjectionLaser); // the relay's beam passes below the goal
    dragPiece(centre({2, 3}), centre({2, 2}));
    advance(1.0);
    EXPECT_EQ(cellOf(goal), (Vec2{2, 2}));
    EXPECT_TRUE(goal->enableProjectionLaser);
    EXPECT_EQ(wins, 1);
}

// ---- the timer
// ------------------------------------------------------------------------------------

TEST_F(Board, TheTimerCountsWholeSecondsAndLosesAtTheLimit) {
    farGoal();
    mr_LaserController* p = piece("p", {{2, 2}});
    manager->timeSecoundLimit = 3;
    game::mr_PlayerController* b = board();
    frames(1);
    auto* text = b->timeText.get();
    EXPECT_EQ(text->text, "3 Sec");
    b->StartGame();
    EXPECT_TRUE(started->Value());
    EXPECT_EQ(text->text, "2 Sec");
    advance(1.0);
    EXPECT_EQ(text->text, "1 Sec");
    advance(1.0);
    EXPECT_EQ(text->text, "0 Sec");
    EXPECT_EQ(losses, 0);
    advance(1.0);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(manager->timeSecoundSpend, 0);
    EXPECT_FALSE(p->dragable);
    advance(3.0);
    EXPECT_EQ(losses, 1);
}

TEST_F(Board, ASnapThatEndsAfterTheTimeOutReportsNothingMore) {
    // The goal is lit blue from the start: any move's check would win. The move is
    // made just before the limit; its check comes a second later, after the loss.
    piece("source", {{0, 0}, {0, 1}, Kind::BLUE, true, false, true});
    piece("goal", {{0, 2}, {0, 1}, Kind::RED, false, true});
    piece("other", {{4, 4}});
    manager->timeSecoundLimit = 2;
    play();
    advance(1.6);
    dragPiece(centre({4, 4}), centre({4, 5}));
    advance(0.5);
    EXPECT_EQ(losses, 1);
    advance(2.0);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(losses, 1);
}

TEST_F(Board, AGameLeftMidwayHasNoResultAndReplaysFromTheStart) {
    piece("source", {{0, 0}, {0, 1}, Kind::BLUE, true, false, true});
    mr_LaserController* goal = piece("goal", {{0, 3}, {0, 1}, Kind::RED, false, true});
    mr_LaserController* p = piece("p", {{0, 2}, {0, 1}, Kind::SOLIDE});
    manager->timeSecoundLimit = 5;
    game::mr_PlayerController* b = play();
    dragPiece(centre({0, 2}), centre({1, 2}));
    advance(0.1); // still sliding, its check not yet made
    b->QuitGame();
    EXPECT_FALSE(started->Value());
    EXPECT_EQ(b->routineCount(), 0u);
    EXPECT_FALSE(p->dragable);
    advance(manager->timeSecoundLimit + 2.0);
    EXPECT_EQ(wins + losses, 0);

    // Played again: the piece is back on its cell, draggable, the clock full.
    b->StartGame();
    EXPECT_EQ(cellOf(p), (Vec2{0, 2}));
    EXPECT_TRUE(p->dragable);
    EXPECT_EQ(b->timeText->text, "4 Sec");
    dragPiece(centre({0, 2}), centre({1, 2}));
    advance(1.5);
    EXPECT_TRUE(goal->enableProjectionLaser);
    EXPECT_EQ(wins, 1);
    b->QuitGame(); // after the result: nothing to undo
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
}

TEST_F(Board, ANoTimeLimitLosesAtOnce) {
    farGoal();
    manager->timeSecoundLimit = 0;
    game::mr_PlayerController* b = board();
    frames(1);
    b->StartGame();
    EXPECT_EQ(losses, 1);
}

// ---- the slide, the follow drag and the swipe
// ------------------------------------------------------

TEST_F(Board, ASlideStaysWithItsPieceWhenAnotherIsPressed) {
    farGoal();
    mr_LaserController* a = piece("a", {{2, 2}});
    mr_LaserController* b2 = piece("b", {{5, 2}});
    auto* b = play();
    press(centre({2, 2}));
    move(centre({2, 2}) + Vec2{0.15f, 0});
    a->transform().setPosition({2.9f, 2.5f, 0}); // where a follow drag left it
    release(centre({2, 2}));
    press(centre({5, 2})); // while a is still sliding back
    advance(1.0);
    EXPECT_EQ(at(a), centre({2, 2}));
    EXPECT_EQ(at(b2), centre({5, 2}));
    EXPECT_EQ(b->dragingObject.get(), b2);
    EXPECT_TRUE(b2->draging);
    move(centre({5, 2}) + Vec2{0.2f, 0});
    move(centre({6, 2}));
    release(centre({6, 2}));
    advance(1.0);
    EXPECT_EQ(cellOf(b2), (Vec2{6, 2}));
}

TEST_F(Board, TheFollowDragKeepsToOneAxisAndStopsShortOfACell) {
    farGoal();
    mr_LaserController* p = piece("p", {{2, 2}});
    auto* b = play();
    press(centre({2, 2}));
    world.input().pointerMove(screen({3.2f, 2.55f}));
    b->UpdateDragedObjetPos();
    EXPECT_NEAR(at(p).x, 3.2f, 1e-4f);
    EXPECT_NEAR(at(p).y, 2.5f, 1e-4f); // locked to the row
    world.input().pointerMove(screen({3.6f, 3.5f}));
    b->UpdateDragedObjetPos();
    EXPECT_NEAR(at(p).x, 3.2f, 1e-4f); // 1.1 from the start: stays where it was
    EXPECT_NEAR(at(p).y, 2.5f, 1e-4f);
}

TEST_F(Board, TheFollowDragStopsWithinAUnitOfAnotherPiece) {
    farGoal();
    mr_LaserController* p = piece("p", {{2, 2}});
    piece("q", {{3, 2}});
    auto* b = play();
    press(centre({2, 2}));
    world.input().pointerMove(screen({2.8f, 2.5f}));
    b->UpdateDragedObjetPos();
    EXPECT_NEAR(at(p).x, 2.8f, 1e-4f);
    world.input().pointerMove(screen({2.9f, 2.5f}));
    b->UpdateDragedObjetPos();
    EXPECT_NEAR(at(p).x, 2.8f, 1e-4f);
    EXPECT_TRUE(log.contains("Delta => 0.6"));
}

TEST_F(Board, TheSwipeMovesByOneUnitBySignedDelta) {
    farGoal();
    mr_LaserController* p = piece("p", {{2, 2}});
    auto* b = play();
    struct Case {
        Vec2 delta;
        Vec2 step;
    } cases[] = {{{-5, -1}, {0, -1}},
                 {{3, 1}, {1, 0}},
                 {{-1, 4}, {0, 1}},
                 {{0.05f, 0.05f}, {0, 0}},
                 {{-3, -5}, {-1, 0}}};
    for (auto& c : cases) {
        Vec2 before = at(p);
        auto e = event(at(p), c.delta);
        e->pointerDrag = &p->transform().child(0)->object(); // the collider's object
        b->OnPointerEndDrag(e.get());
        EXPECT_EQ(at(p) - before, c.step) << c.delta.x << ", " << c.delta.y;
    }
}

} // namespace
