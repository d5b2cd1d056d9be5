// The demo pack's reversi board, run as the headless runner runs it: the script
// content/demo/scripts/reversi_play.json opens the board and plays the player's side of a
// whole game against the computer.
//
// The script's taps follow the computer's answers, which come from the random source,
// seeded by the script just before the board opens: a change to the game's own draws
// (or to anything that draws during the game) changes them.
// The disabled test below plays the game itself and prints a new script:
//   build/tests/games_tests --gtest_also_run_disabled_tests
//       --gtest_filter='DemoReversi.DISABLED_WriteScript' > /tmp/out.txt
// then copy the JSON between the two marker lines into the script file.

#include "engine/input/Camera.h"
#include "engine/tiles/Tilemap.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/reversi/oth_PawnManager.h"
#include "games/reversi/oth_PlayerController.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "tests/support/DemoScriptRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using namespace engine;
using namespace engine::content;
using Side = oth_PawnManager::PawnType;

TEST(DemoReversi, TheScriptPlaysAWholeGameAndThePlayerWins) {
    ::test::DemoScriptRun run("scripts/reversi_play.json");
    std::string error;
    ASSERT_TRUE(run.load(error)) << error;
    run.run();

    auto* board = run.world().assets().get<oth_PawnManager>("games/reversi/manager");
    ASSERT_NE(board, nullptr);
    const int one = board->CountTotalPawnType(Side::PLAYER_ONE);
    const int tow = board->CountTotalPawnType(Side::PLAYER_TOW);
    EXPECT_GT(one + tow, 40) << "the game ended early";
    EXPECT_GE(one, tow);
    EXPECT_TRUE(run.log().contains("Player Win Game"));
    EXPECT_FALSE(run.log().contains("Player Lose Game"));
    auto* manager = run.world().assets().get<MissionManager>("missions/manager");
    ASSERT_NE(manager, nullptr);
    bool found = false;
    for (MissionData* m : manager->missionDataList)
        if (m->name() == "Mission_Reversi") {
            found = true;
            ASSERT_NE(m->gameState, nullptr);
            EXPECT_EQ(m->gameState->Value(), 1);
        }
    EXPECT_TRUE(found);
    for (auto& line : run.log().lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// ---- the script's writer ------------------------------------------------------------

// The steps that open the board: the third mission of the demo's order is reversi. The
// seed makes the computer's draws independent of what the pack drew before.
const char* kOpening = R"([
 {"at": 0.5, "do": "click", "position": [540, 960], "comment": "a tap in the middle of the screen"},
 {"at": 1, "do": "language", "language": "French"},
 {"at": 2, "do": "network", "reachability": "offline"},
 {"at": 2.5, "do": "call", "target": "missions/manager", "op": "NextMission", "comment": "Mission suivante"},
 {"at": 2.75, "do": "call", "target": "missions/manager", "op": "NextMission", "comment": "Mission suivante: the third mission, reversi"},
 {"at": 3.0, "do": "click", "position": [880, 980], "comment": "mission 3 chosen on the map"},
 {"at": 3.5, "do": "call", "target": "missions/events/onStart_Scan", "op": "Raise", "comment": "its start target is seen"},
 {"at": 4.5, "do": "call", "target": "missions/manager", "op": "SetTargetAsScanned", "arg": 2, "comment": "its game target is seen"},
 {"at": 6.5, "do": "call", "target": "speech/next", "op": "Raise", "comment": "speech: the next-step button"},
 {"at": 6.9, "do": "seed", "seed": 1, "comment": "the computer's draws, whatever the pack drew before"},
 {"at": 7.0, "do": "click", "position": [740, 850], "comment": "Jouer: the reversi board opens"}
])";

// The player's choice among the legal cells: a corner, else a cell on the edge, else
// the first one.
Vec3 choose(const std::vector<Vec3>& cells, const oth_PawnManager& board) {
    const Vec2 cell = board.cellSize();
    auto walls = [&](Vec3 p) {
        int n = 0;
        for (Vec3 d : {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{-1, 0, 0}})
            n += board.isWall(p + d * cell.x) ? 1 : 0;
        return n;
    };
    const Vec3* best = &cells.front();
    for (const Vec3& c : cells)
        if (walls(c) > walls(*best))
            best = &c;
    return *best;
}

std::string cellName(Vec3 p, const oth_PawnManager& board) {
    // Columns a-h from the left, rows 1-8 from the bottom, inside the ring of walls.
    const Vec3Int cell = board.TileMap->worldToCell(p);
    return std::string(1, static_cast<char>('a' + cell.x - 1)) + std::to_string(cell.y);
}

TEST(DemoReversi, DISABLED_WriteScript) {
    nlohmann::json steps = nlohmann::json::parse(kOpening);
    // Another seed for the computer's draws: ROOMQUEST_REVERSI_SEED.
    if (const char* seed = std::getenv("ROOMQUEST_REVERSI_SEED"))
        for (auto& step : steps)
            if (step["do"] == "seed")
                step["seed"] = std::atoi(seed);
    ::test::DemoScriptRun run("scripts/reversi_play.json");
    std::string error;
    ASSERT_TRUE(run.loadText(steps.dump(), error)) << error;
    auto* board = run.world().assets().get<oth_PawnManager>("games/reversi/manager");
    ASSERT_NE(board, nullptr);
    double turnSeen = -1, gameOver = -1;
    std::optional<Vec2> release; // a click lets go on the next frame, as the script's does
    while (run.now() < 400) {
        run.frame([&](double frameTime) {
            if (release)
                run.world().input().pointerUp(*release);
            release.reset();
            auto* game = run.world().findObjectOfType<oth_PlayerController>();
            if (!game || !board->isGameStarted || !board->isGameStarted->Value())
                return;
            if (game->gameOver()) {
                if (gameOver < 0)
                    gameOver = frameTime;
                return;
            }
            const bool ours = game->currentPlayerTurn == Side::PLAYER_ONE && game->enableInput &&
                              !board->allowedSpawnPos.empty();
            if (!ours) {
                turnSeen = -1;
                return;
            }
            if (turnSeen < 0)
                turnSeen = frameTime;
            if (frameTime < turnSeen + 0.5) // a moment to look at the board
                return;
            const Vec3 p = choose(board->allowedPositions(), *board);
            const Vec3 s = Camera::main(run.world())->worldToScreenPoint(p);
            const double at = std::floor((frameTime - 0.005) * 1000) / 1000;
            const engine::Vec3Int cell = board->TileMap->worldToCell(p);
            steps.push_back({{"at", at},
                             {"do", "click"},
                             {"cell", {cell.x, cell.y}},
                             {"grid", "Reversi/Board/Grid"},
                             {"comment", "reversi: the player plays " + cellName(p, *board)}});
            const Vec2 tap{static_cast<float>(std::lround(s.x)),
                           static_cast<float>(std::lround(s.y))};
            run.world().input().pointerDown(tap);
            release = tap;
            turnSeen = -1;
        });
        if (gameOver > 0 && run.now() > gameOver + 3)
            break;
    }
    ASSERT_GT(gameOver, 0) << "the game did not end";
    steps.push_back({{"at", std::ceil(gameOver) + 1},
                     {"do", "expectLog"},
                     {"text", "Player Win Game"},
                     {"comment", "the player has won"}});
    steps.push_back({{"at", std::ceil(gameOver) + 2},
                     {"do", "click"},
                     {"object", "Game Page/Leave Game"},
                     {"comment", "Quitter le jeu"}});
    std::cout << "---- script ----\n" << steps.dump(1) << "\n---- end ----\n";
    std::cout << "player " << board->CountTotalPawnType(Side::PLAYER_ONE) << ", computer "
              << board->CountTotalPawnType(Side::PLAYER_TOW) << "\n";
}

} // namespace
} // namespace game
