/*
 * Checks which cells a side may play and which pawns a placed pawn turns over, on small boards
 * drawn as text. layout() turns the text into walls and pawns in the scene and returns the starred
 * cells; initBoard() must follow it, since the manager lists the pawns it finds at that point. The
 * tests then drive the manager directly, without turns or a player controller, and read the
 * outcome back through marked(), pawnIn() or picture().
 */
#include "tests/games/reversi/ReversiFixture.h"

using namespace engine;
using test::Cell;
using test::Side;

namespace {

class BoardRules : public test::ReversiBoard {};

// ---- legal cells ------------------------------------------------------------------

struct LegalCase {
    const char* name;
    // A '.' is an assertion too: the marked set must equal the starred one, so a marker on a plain
    // free cell fails the case.
    std::vector<std::string> rows; // '*': the cells PLAYER_ONE may play
    // Counted in cells from the pawn, with the free cell included: in "OXXX." the free cell is 4
    // away, so a range of 3 never reaches it.
    float maxCheckDistance = 8;
};

TEST_F(BoardRules, LegalCellsOfASideAreTheFreeCellsBeyondARunOfOpponentsFromItsPawns) {
    const LegalCase cases[] = {
        {"the opening",
         {"##########", "#........#", "#........#", "#...*....#", "#..*XO...#", "#...OX*..#",
          "#....*...#", "#........#", "#........#", "##########"}},
        {"two opponents, then a free cell: only the cell after the run",
         {"#######", "#OXX*.#", "#######"}},
        {"own pawns on the way are passed over", {"########", "#OOX*..#", "########"}},
        {"an opponent before a wall gives nothing", {"######", "#..OX#", "######"}},
        {"a free cell after the own pawn gives nothing", {"######", "#.O.X#", "######"}},
        {"one marker for a cell reached by two pawns",
         {"######", "#O...#", "#X...#", "#*XO.#", "######"}},
        {"seven opponents then a free cell: the seventh cell is still probed", {"OXXXXXXX*"}},
        {"eight opponents then a free cell: out of range", {"OXXXXXXXX."}},
        {"a shorter range", {"OXXX."}, 3},
    };
    for (const LegalCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearBoard();
        manager->maxCheckDistance = c.maxCheckDistance;
        const std::set<Cell> expected = layout(c.rows);
        initBoard();
        manager->UpdateAllowedSpawnPos(Side::PLAYER_ONE);
        manager->UpdateAllowedSpawnPos(Side::PLAYER_ONE); // replaces, never adds
        frames(1);
        EXPECT_EQ(marked(), expected);
        // marked() is a set and would hide two markers on one cell, so the raw list is counted as
        // well.
        EXPECT_EQ(manager->allowedSpawnPos.size(), expected.size());
        // clearBoard() removes pawns and walls but not markers, so they are cleared here before
        // the next case.
        manager->CleanAllowedPos();
        frames(1);
    }
}

TEST_F(BoardRules, MarkersAreTintedForTheSideAndSitOnTheGrid) {
    // For PLAYER_TOW the run is the 'O' at (2, 2), next to the 'X' at (1, 2), which makes (3, 2)
    // legal.
    layout({"######", "#XO..#", "#OX..#", "######"});
    initBoard();
    manager->UpdateAllowedSpawnPos(Side::PLAYER_TOW);
    // With no markers the loop below would check nothing and still pass.
    ASSERT_FALSE(manager->allowedSpawnPos.empty());
    for (auto& m : manager->allowedSpawnPos) {
        EXPECT_EQ(m->transform().parent(), &gridObject->transform());
        EXPECT_EQ(m->getComponentInChildren<SpriteRenderer>()->color, kTow);
    }
    // The wall probe of each blocked direction is traced.
    EXPECT_TRUE(log.contains("border befor =>"));
}

TEST_F(BoardRules, OnlyAMarkedFreeCellCanTakeAPawn) {
    layout({"######", "#XO..#", "#OX..#", "######"});
    initBoard();
    manager->UpdateAllowedSpawnPos(Side::PLAYER_ONE);
    // The 'O' at (1, 1) passes over the 'X' at (2, 1) and reaches the free cell (3, 1).
    ASSERT_EQ(marked(), (std::set<Cell>{{3, 1}}));
    EXPECT_TRUE(manager->CanSpawnPawn({3.1f, 1.9f}));  // anywhere in the cell
    EXPECT_FALSE(manager->CanSpawnPawn({4.5f, 2.5f})); // free, not legal
    EXPECT_FALSE(manager->CanSpawnPawn({1.5f, 1.5f})); // a pawn
    EXPECT_FALSE(manager->CanSpawnPawn({0.5f, 0.5f})); // a wall
    manager->CleanAllowedPos();
    // The same cell is refused once its marker is gone: the answer depends on the current markers,
    // not on the pawns alone.
    EXPECT_FALSE(manager->CanSpawnPawn({3.5f, 1.5f}));
}

// ---- captures -----------------------------------------------------------------------

struct CaptureCase {
    const char* name;
    std::vector<std::string> before; // '*': where PLAYER_ONE places its pawn
    std::vector<std::string> after;
    // Here the range must reach the own pawn that closes the run: in "*XXXO" it stands 4 cells
    // away, so a range of 3 turns nothing over.
    float maxCheckDistance = 8;
};

TEST_F(BoardRules, APlacedPawnTurnsOverEveryRunItClosesAndNothingElse) {
    const CaptureCase cases[] = {
        {"all eight directions",
         {"O.O.O", ".XXX.", "OX*XO", ".XXX.", "O.O.O"},
         {"O.O.O", ".OOO.", "OOOOO", ".OOO.", "O.O.O"}},
        {"a run ended by a free cell", {"*XX.O"}, {"OXX.O"}},
        {"a run ended by a wall", {"*XX#O"}, {"OXX#O"}},
        {"only up to the nearest own pawn", {"*XOXO"}, {"OOOXO"}},
        {"an own pawn next to it", {"*OX"}, {"OOX"}},
        {"eight cells are probed", {"*XXXXXXXO"}, {"OOOOOOOOO"}},
        {"nine are not", {"*XXXXXXXXO"}, {"OXXXXXXXXO"}},
        {"a shorter range", {"*XXXO"}, {"OXXXO"}, 3},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearBoard();
        manager->maxCheckDistance = c.maxCheckDistance;
        const std::set<Cell> at = layout(c.before);
        // The cell is read through at.begin() below, so a drawing without a star must stop here.
        ASSERT_EQ(at.size(), 1u);
        initBoard();
        // No markers are made first, so a pawn can also be placed where it captures nothing, as in
        // "*XX.O".
        manager->SpawnPawn(Side::PLAYER_ONE, Vec3(centre(*at.begin())));
        // The first row gives the width for the whole picture, so the rows of `after` must be
        // equally long.
        const int columns = static_cast<int>(c.after.front().size());
        EXPECT_EQ(picture(columns, static_cast<int>(c.after.size())), c.after);
        EXPECT_TRUE(log.contains("DIR ==========> (0.00, 1.00, 0.00)"));
    }
}

TEST_F(BoardRules, CountsFollowACaptureAtOnceAndTheLooksRippleAfter) {
    layout({"*XXO"});
    initBoard();
    advance(1); // the laid-out pawns take their looks
    auto* first = pawnIn({1, 0});
    auto* second = pawnIn({2, 0});
    ASSERT_EQ(first->myIconRenderer->sprite, skull);
    const Color before = first->myBodyRenderer->color;

    manager->SpawnPawn(Side::PLAYER_ONE, {0.5f, 0.5f, 0});
    // The placed pawn, the two turned over and the one that closed the run.
    EXPECT_EQ(manager->CountTotalPawnType(Side::PLAYER_ONE), 4);
    EXPECT_EQ(manager->CountTotalPawnType(Side::PLAYER_TOW), 0);
    EXPECT_EQ(first->myBodyRenderer->color, before); // the look has not followed yet
    EXPECT_EQ(manager->pawnsList.back()->object().transform().parent(), &gridObject->transform());

    advance(0.3); // past the first pawn's 0.2 s, before the second's 0.4 s
    EXPECT_EQ(first->myIconRenderer->sprite, shield);
    EXPECT_EQ(second->myIconRenderer->sprite, skull);
    advance(1);
    EXPECT_EQ(second->myIconRenderer->sprite, shield);
    const Color body = second->myBodyRenderer->color;
    // Red is 0.9 for one side and 0.2 for the other, so this holds once it is above 0.55, without
    // requiring the exact colour.
    EXPECT_LT(std::abs(body.r - kOne.r), std::abs(body.r - kTow.r));
}

TEST_F(BoardRules, ABoardWithoutItsGridIsAWiringErrorAndPlacesNothing) {
    engine::SceneObject* bare = world.createObject("Bare");
    layout({"*XO"});
    manager->Init(bare);
    manager->UpdateAllowedSpawnPos(Side::PLAYER_ONE);
    manager->SpawnPawn(Side::PLAYER_ONE, {0.5f, 0.5f, 0});
    EXPECT_TRUE(manager->allowedSpawnPos.empty());
    // Just the two pawns drawn; a third would be the one SpawnPawn had to refuse.
    EXPECT_EQ(manager->pawnsList.size(), 2u);
    // Init and the two calls after it add up to one error line, not one each.
    EXPECT_EQ(log.errorCount(), 1u);
}

} // namespace
