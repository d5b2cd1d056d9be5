#include "tests/games/reversi/ReversiFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "framework/utilities/FlashMark.h"

#include <cmath>
#include <map>

using namespace engine;
using test::Cell;
using test::Side;

namespace {

const std::vector<std::string> kOpening = {"##########", "#........#", "#........#", "#........#",
                                           "#...XO...#", "#...OX...#", "#........#", "#........#",
                                           "#........#", "##########"};

class Turns : public test::ReversiBoard {
protected:
    game::oth_PlayerController* play(const std::vector<std::string>& rows) {
        starred = layout(rows);
        game::oth_PlayerController* c = controller();
        frames(1); // the pawns' first frame
        c->StartGame();
        return c;
    }
    int pawns() const { return static_cast<int>(manager->pawnsList.size()); }
    std::set<Cell> starred;
};

TEST_F(Turns, ATapOnALegalCellPlaysThenTheComputerAnswersAndTheTurnComesBack) {
    game::oth_PlayerController* c = play(kOpening);
    EXPECT_TRUE(started->Value());
    EXPECT_EQ(marked(), (std::set<Cell>{{3, 5}, {4, 6}, {5, 3}, {6, 4}}));
    EXPECT_EQ(points->Value(), 2);
    EXPECT_EQ(enemyPoints->Value(), 2);

    tap({1, 1}); // not a legal cell: nothing is placed
    EXPECT_TRUE(log.contains("PLAYER INPUT TURN"));
    EXPECT_EQ(pawns(), 4);
    EXPECT_TRUE(hint->activeSelf());

    tap({3, 5});
    EXPECT_EQ(pawns(), 5);
    EXPECT_EQ(manager->CountTotalPawnType(Side::PLAYER_ONE), 4);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(manager->allowedSpawnPos.empty());
    tap({6, 4}); // during the pause: the markers are gone
    EXPECT_EQ(pawns(), 5);

    advance(1);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_TOW);
    EXPECT_TRUE(turn->Value());
    EXPECT_TRUE(log.contains("IA TURN"));
    EXPECT_EQ(points->Value(), 4);
    EXPECT_EQ(enemyPoints->Value(), 1);
    tap({6, 4}); // the computer's turn: taps are not read
    EXPECT_EQ(pawns(), 5);

    advance(1.5);
    EXPECT_EQ(pawns(), 6);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_TOW); // the move's second is still running
    advance(1);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_ONE);
    EXPECT_FALSE(turn->Value());
    EXPECT_FALSE(manager->allowedSpawnPos.empty());
    EXPECT_EQ(wins + losses, 0);
}

// A tap that cannot play is answered on its cell; one off the board, on a wall or on a
// legal cell is not.
TEST_F(Turns, ATapThatCannotPlayIsAnsweredOnItsCellWhileTheGameRuns) {
    game::oth_PlayerController* c = play(kOpening);
    engine::SceneObject* mark = world.createObject("refused", &root->transform());
    auto* flash = mark->addComponent<game::FlashMark>();
    flash->look = mark->addComponent<engine::SpriteRenderer>();
    c->refusedMark = flash;
    int answered = 0;
    c->onRefusedTap.add(engine::Delegate<>::make([&] { ++answered; }));
    auto markedCell = [&] {
        return Cell{static_cast<int>(std::floor(mark->transform().position().x)),
                    static_cast<int>(std::floor(mark->transform().position().y))};
    };

    tap({1, 1}); // a free cell without a marker
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(flash->look->enabled());
    EXPECT_EQ(markedCell(), (Cell{1, 1}));
    tap({4, 4}); // a pawn's cell
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(markedCell(), (Cell{4, 4}));
    advance(0.7);
    EXPECT_FALSE(flash->look->enabled()); // gone after its time

    for (Cell off : {Cell{0, 0}, Cell{9, 5}, Cell{12, 3}}) // walls, off the board
        tap(off);
    EXPECT_EQ(answered, 2);
    tap({3, 5}); // a legal cell plays
    EXPECT_EQ(answered, 2);
    advance(1);
    ASSERT_EQ(c->currentPlayerTurn, Side::PLAYER_TOW);
    tap({6, 4}); // the computer plays: answered, nothing placed
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(pawns(), 5);
}

TEST_F(Turns, NoTapIsReadBeforeTheStartAndAnUnsetBoardIsOneErrorLine) {
    layout(kOpening);
    game::oth_PlayerController* c = controller();
    frames(1);
    tap({3, 5});
    EXPECT_EQ(manager->pawnsList.size(), 0u); // not even looked for yet
    EXPECT_FALSE(log.contains("PLAYER INPUT TURN"));

    c->m_PawnManager = nullptr;
    c->StartGame();
    frames(3);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.containsError("m_PawnManager is not set"));
}

TEST_F(Turns, ASideWithoutALegalCellPassesAndTheGameEndsWhenNeitherHasOne) {
    // After the first move the computer has no legal cell; after the second neither side.
    game::oth_PlayerController* c = play({"######", "#OX.##", "#....#", "#OX..#", "######"});
    tap({3, 3});
    advance(1.1);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_ONE);
    EXPECT_FALSE(turn->Value());
    EXPECT_FALSE(log.contains("IA TURN"));
    EXPECT_EQ(marked(), (std::set<Cell>{{3, 1}}));

    tap({3, 1});
    advance(1.1);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_FALSE(c->enableInput);
    EXPECT_EQ(manager->timeSecoundSpend, 0);
    tap({4, 1});
    EXPECT_EQ(pawns(), 6);
}

TEST_F(Turns, ABoardClosedMidGameKeepsItsGameUntilItOpensAgain) {
    game::oth_PlayerController* c = play(kOpening);
    tap({3, 5});
    root->setActive(false); // the players leave the game
    advance(5);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_ONE); // the turn waits for the board
    const int spent = manager->timeSecoundSpend;
    EXPECT_LE(spent, 2);

    root->setActive(true);
    frames(1);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_TOW);
    EXPECT_FALSE(manager->allowedSpawnPos.empty());
    advance(1.6);
    EXPECT_EQ(pawns(), 6);  // the computer played
    root->setActive(false); // closed during the computer's move
    advance(3);
    root->setActive(true);
    frames(1);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_ONE);
    EXPECT_FALSE(manager->allowedSpawnPos.empty());
    EXPECT_GT(manager->timeSecoundSpend, spent);
    EXPECT_EQ(log.errorCount(), 0u);
    EXPECT_EQ(wins + losses, 0);
}

TEST_F(Turns, AGameLeftMidwayHasNoResultAndReplaysFromTheOpening) {
    game::oth_PlayerController* c = play(kOpening);
    const std::set<Cell> opening = marked();
    tap({3, 5});
    advance(1.2); // the computer's turn is waiting
    c->QuitGame();
    EXPECT_EQ(c->routineCount(), 0u);
    EXPECT_FALSE(started->Value());
    advance(manager->timeSecoundLimit + 3.0);
    EXPECT_EQ(wins + losses, 0);
    EXPECT_EQ(pawns(), 5); // nothing played on after the quit

    c->StartGame();
    frames(1);
    EXPECT_EQ(pawns(), 4);
    EXPECT_EQ(manager->CountTotalPawnType(Side::PLAYER_ONE), 2);
    EXPECT_EQ(c->currentPlayerTurn, Side::PLAYER_ONE);
    EXPECT_EQ(marked(), opening);
    EXPECT_LE(manager->timeSecoundSpend, 1);
    tap({3, 5});
    EXPECT_EQ(pawns(), 5);
    EXPECT_EQ(log.errorCount(), 0u);
}

struct OutcomeCase {
    const char* name;
    std::vector<std::string> rows; // '*': the player's last move; then nobody can move
    int wins, losses;
};

TEST_F(Turns, MorePawnsWinAndADrawIsThePlayersWin) {
    const OutcomeCase cases[] = {
        {"more of the player's", {"#####", "#OX*#", "#####", "#XX##", "#####"}, 1, 0},
        {"as many", {"#####", "#OX*#", "#####", "#XXX#", "#####"}, 1, 0},
        {"more of the computer's", {"######", "#OX*##", "######", "#XXXX#", "######"}, 0, 1},
    };
    for (const OutcomeCase& oc : cases) {
        SCOPED_TRACE(oc.name);
        wins = losses = 0;
        clearBoard();
        game::oth_PlayerController* c = play(oc.rows);
        tap(*starred.begin());
        advance(1.1);
        EXPECT_EQ(wins, oc.wins);
        EXPECT_EQ(losses, oc.losses);
        EXPECT_TRUE(c->gameOver());
        world.destroyImmediate(c);
    }
}

TEST_F(Turns, AFullBoardTellsItsResultOnce) {
    manager->maxPawnCount = 3;
    play({"#####", "#OX*#", "#####"});
    tap({3, 1});
    advance(3);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
}

TEST_F(Turns, TheTimerCountsWholeSecondsAndTheTimeoutDecidesByPawns) {
    manager->timeSecoundLimit = 3;
    game::oth_PlayerController* c = play({"#######", "#XXX..#", "#.....#", "#OX*..#", "#######"});
    EXPECT_EQ(c->txt_time->text, "2 Sec");
    advance(2);
    EXPECT_EQ(c->txt_time->text, "0 Sec");
    EXPECT_EQ(wins + losses, 0);
    advance(1);
    EXPECT_EQ(losses, 1); // one pawn of the player's against four
    EXPECT_EQ(manager->timeSecoundSpend, 0);
    EXPECT_FALSE(c->enableInput);
}

TEST_F(Turns, NothingIsPlayedAfterTheTimeout) {
    // The player moves; the time runs out while the computer waits to answer, with the
    // computer ahead: the loss stops the timer, and the computer's turn plays nothing.
    manager->timeSecoundLimit = 2;
    play({"########", "#XXXXX.#", "#......#", "#OX*...#", "#..O...#", "#..X...#", "########"});
    tap({3, 3});
    advance(5);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(pawns(), 10); // nine laid out and the player's
}

// ---- the computer's choice ----------------------------------------------------------

class Computer : public test::ReversiBoard {
protected:
    Computer() {
        layout({"##########", "#........#", "#........#", "#........#", "#........#", "#........#",
                "#........#", "#........#", "#........#", "##########"});
        ctl = controller();
        frames(1);
    }
    // The cell the computer plays among `cells` (shown in this order), with the random
    // source seeded with `seed`.
    Cell choice(const std::vector<Cell>& cells, uint64_t seed) {
        world.random().seed(seed);
        ctl->currentPlayerTurn = Side::PLAYER_TOW;
        ctl->Init();
        manager->CleanAllowedPos();
        for (Cell cell : cells)
            manager->AddAllowedPos(Vec3(centre(cell)), kTow);
        ctl->startRoutine(ctl->IATurn());
        advance(1.55);
        game::oth_PawnController* placed = manager->pawnsList.back().get();
        EXPECT_NE(placed, nullptr);
        if (!placed)
            return {-1, -1};
        Vec3 p = placed->position();
        world.destroyImmediate(&placed->object());
        return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    }
    std::map<Cell, int> choices(const std::vector<Cell>& cells, int draws = 40) {
        std::map<Cell, int> out;
        for (int s = 1; s <= draws; ++s)
            ++out[choice(cells, static_cast<uint64_t>(s))];
        return out;
    }
    game::oth_PlayerController* ctl = nullptr;
};

TEST_F(Computer, PlaysItsOnlyCellAndAlwaysTheFirstOfTwo) {
    EXPECT_EQ(choices({{4, 4}}, 5), (std::map<Cell, int>{{{4, 4}, 5}}));
    EXPECT_EQ(choices({{4, 4}, {5, 5}}, 10), (std::map<Cell, int>{{{4, 4}, 10}}));
}

TEST_F(Computer, NeverPlaysTheLastOfSeveralCells) {
    std::map<Cell, int> got = choices({{3, 3}, {4, 4}, {5, 5}, {6, 6}});
    EXPECT_EQ(got.count({6, 6}), 0u);
    EXPECT_EQ(got.size(), 3u); // the others all come up
}

TEST_F(Computer, AvoidsCellsNextToAWallThenCellsInACorner) {
    // Two inner cells and one at the wall to draw from: the wall cell comes up only when
    // every redraw falls on it.
    std::map<Cell, int> got = choices({{1, 4}, {4, 4}, {5, 5}, {6, 6}});
    EXPECT_LE((got[{1, 4}]), 1);
    // Every cell at a wall: the computer gives up on walls, then avoids the corner.
    got = choices({{1, 1}, {1, 4}, {4, 1}, {8, 4}, {8, 8}});
    EXPECT_LE((got[{1, 1}]), 1);
    EXPECT_EQ(got.count({8, 8}), 0u);
}

TEST_F(Computer, BordersAndCornersAreToldByTheWallTilesAround) {
    ctl->Init();
    EXPECT_TRUE(ctl->CheckBorders({1.5f, 4.5f, 0}));
    EXPECT_FALSE(ctl->CheckBorders({4.5f, 4.5f, 0}));
    EXPECT_FALSE(ctl->CheckCorners({1.5f, 4.5f, 0}));
    for (Vec3 corner :
         {Vec3{1.5f, 1.5f, 0}, Vec3{8.5f, 1.5f, 0}, Vec3{1.5f, 8.5f, 0}, Vec3{8.5f, 8.5f, 0}})
        EXPECT_TRUE(ctl->CheckCorners(corner));
}

} // namespace
