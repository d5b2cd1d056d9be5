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

#include "engine/content/CommandLine.h"
#include "engine/content/Pack.h"
#include "engine/content/Script.h"
#include "engine/input/Camera.h"
#include "engine/prefs/PreferenceService.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/reversi/oth_PawnManager.h"
#include "games/reversi/oth_PlayerController.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace game {
namespace {

using test::sourceDir;

using namespace engine;
using namespace engine::content;
using Side = oth_PawnManager::PawnType;

const std::string kDemo = sourceDir() + "/content/demo";
const std::string kScript = kDemo + "/scripts/reversi_play.json";

// The demo pack in a world of the headless runner, stepped frame by frame with a script.
class DemoRun {
public:
    DemoRun()
        : device_(new ScriptedDevice),
          world(std::make_unique<VirtualClock>(60.0), std::unique_ptr<Device>(device_)) {
        world.system<PreferenceService>().setFile(prefs_ / "prefs.json");
        args_.command = "run";
    }
    ~DemoRun() { world.shutdown(); }

    // Loads the pack and the script (given as JSON text); false with the first error.
    bool load(const std::string& scriptText, std::string& error) {
        std::vector<LoadError> errors;
        script_ = Script::parse(scriptText, "reversi script", errors);
        if (script_)
            pack_ = Pack::load(world, kDemo, errors);
        if (pack_ && !script_->checkAfterLoad(session_, errors))
            pack_.reset();
        if (!pack_) {
            error = errors.empty() ? "no pack" : errors.front().text();
            return false;
        }
        pack_->start(world);
        return true;
    }
    // One frame: what the runner does before it, then the step. `before` may add input.
    void frame(const std::function<void(double frameTime)>& before = {}) {
        const Ticks next = world.time().unscaledTimeTicks() + secondsToTicks(1.0 / 60.0);
        session_.beforeFrame();
        script_->runDue(next, session_);
        if (before)
            before(ticksToSeconds(next));
        world.step();
    }
    double now() const { return ticksToSeconds(world.time().unscaledTimeTicks()); }
    Ticks scriptEnd() const { return script_->end(); }

private:
    engine::test::TempFolder prefs_;
    ScriptedDevice* device_;

public:
    World world;
    LogCapture log{world.log()};

private:
    CommandArgs args_;
    Session session_{world, device_, kDemo, &args_, {}, {}};
    std::optional<Script> script_;
    std::unique_ptr<Pack> pack_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DemoReversi, TheScriptPlaysAWholeGameAndThePlayerWins) {
    DemoRun run;
    std::string error;
    ASSERT_TRUE(run.load(readFile(kScript), error)) << error;
    while (run.world.time().unscaledTimeTicks() < run.scriptEnd() + secondsToTicks(1.0))
        run.frame();

    auto* board = run.world.assets().get<oth_PawnManager>("games/reversi/manager");
    ASSERT_NE(board, nullptr);
    const int one = board->CountTotalPawnType(Side::PLAYER_ONE);
    const int tow = board->CountTotalPawnType(Side::PLAYER_TOW);
    EXPECT_GT(one + tow, 40) << "the game ended early";
    EXPECT_GE(one, tow);
    EXPECT_TRUE(run.log.contains("Player Win Game"));
    EXPECT_FALSE(run.log.contains("Player Lose Game"));
    auto* manager = run.world.assets().get<MissionManager>("missions/manager");
    ASSERT_NE(manager, nullptr);
    bool found = false;
    for (MissionData* m : manager->missionDataList)
        if (m->name() == "Mission_Reversi") {
            found = true;
            ASSERT_NE(m->gameState, nullptr);
            EXPECT_EQ(m->gameState->Value(), 1);
        }
    EXPECT_TRUE(found);
    for (auto& line : run.log.lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// ---- the script's writer ------------------------------------------------------------

// The steps that open the board: the third mission of the demo's order is reversi. The
// seed makes the computer's draws independent of what the pack drew before.
const char* kOpening = R"([
 {"at": 0.5, "do": "click", "position": [540, 960], "comment": "a tap in the middle of the screen"},
 {"at": 1, "do": "language", "language": "French"},
 {"at": 2, "do": "network", "reachability": "offline"},
 {"at": 2.5, "do": "click", "position": [790, 160], "comment": "Mission suivante"},
 {"at": 2.75, "do": "click", "position": [790, 160], "comment": "Mission suivante: the third mission, reversi"},
 {"at": 3.0, "do": "click", "position": [840, 660], "comment": "mission 3 chosen on the map"},
 {"at": 3.5, "do": "call", "target": "missions/events/onStart_Scan", "op": "Raise", "comment": "its start target is seen"},
 {"at": 4.5, "do": "call", "target": "missions/manager", "op": "SetTargetAsScanned", "arg": 2, "comment": "its game target is seen"},
 {"at": 6.5, "do": "call", "target": "speech/next", "op": "Raise", "comment": "speech: the next-step button"},
 {"at": 6.9, "do": "seed", "seed": 1, "comment": "the computer's draws, whatever the pack drew before"},
 {"at": 7.0, "do": "click", "position": [540, 540], "comment": "Jouer: the reversi board opens"}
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
    const Vec2 cell = board.cellSize();
    // Columns a-h from the left, rows 1-8 from the bottom, inside the ring of walls.
    int col = static_cast<int>(std::floor((p.x + 2.5f) / cell.x)) - 1;
    int row = static_cast<int>(std::floor((p.y + 0.25f) / cell.y));
    return std::string(1, static_cast<char>('a' + col)) + std::to_string(row);
}

TEST(DemoReversi, DISABLED_WriteScript) {
    nlohmann::json steps = nlohmann::json::parse(kOpening);
    // Another seed for the computer's draws: ROOMQUEST_REVERSI_SEED.
    if (const char* seed = std::getenv("ROOMQUEST_REVERSI_SEED"))
        for (auto& step : steps)
            if (step["do"] == "seed")
                step["seed"] = std::atoi(seed);
    DemoRun run;
    std::string error;
    ASSERT_TRUE(run.load(steps.dump(), error)) << error;
    auto* board = run.world.assets().get<oth_PawnManager>("games/reversi/manager");
    ASSERT_NE(board, nullptr);
    double turnSeen = -1, gameOver = -1;
    std::optional<Vec2> release; // a click lets go on the next frame, as the script's does
    while (run.now() < 400) {
        run.frame([&](double frameTime) {
            if (release)
                run.world.input().pointerUp(*release);
            release.reset();
            auto* game = run.world.findObjectOfType<oth_PlayerController>();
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
            const Vec3 s = Camera::main(run.world)->worldToScreenPoint(p);
            const double at = std::floor((frameTime - 0.005) * 1000) / 1000;
            steps.push_back({{"at", at},
                             {"do", "click"},
                             {"position", {std::lround(s.x), std::lround(s.y)}},
                             {"comment", "reversi: the player plays " + cellName(p, *board)}});
            const Vec2 tap{static_cast<float>(std::lround(s.x)),
                           static_cast<float>(std::lround(s.y))};
            run.world.input().pointerDown(tap);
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
                     {"position", {540, 420}},
                     {"comment", "Quitter le jeu"}});
    std::cout << "---- script ----\n" << steps.dump(1) << "\n---- end ----\n";
    std::cout << "player " << board->CountTotalPawnType(Side::PLAYER_ONE) << ", computer "
              << board->CountTotalPawnType(Side::PLAYER_TOW) << "\n";
}

} // namespace
} // namespace game
