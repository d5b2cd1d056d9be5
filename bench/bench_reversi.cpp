// The reversi board's searches on a middle-game position of the 8 x 8 board (cells of
// one unit inside a ring of walls, 34 pawns, as the demo lays it out with its colliders
// and tiles):
//   BM_LegalCells      the legal cells of one side (every own pawn probes eight
//                      directions with box overlaps; a marker per legal cell), in a
//                      frame, so that the markers of the search before are destroyed
//   BM_ComputerMove    the computer's move after its wait: the draw with its wall and
//                      corner checks, the placement with its captures, then the legal
//                      cells it shows while the move waits
//   BM_Frame           an idle frame of the same board, for reference
// Each checks the number of legal cells found.

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/Tilemap.h"
#include "framework/variables/BoolVariable.h"
#include "games/reversi/oth_PawnController.h"
#include "games/reversi/oth_PawnManager.h"
#include "games/reversi/oth_PlayerController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Side = game::oth_PawnManager::PawnType;

// Rows from the top; 'O' the player, 'X' the computer.
const char* const kPosition[] = {
    "##########", "#........#", "#..XXO...#", "#.XXXOO..#", "#..XOXOX.#",
    "#.OXOOXX.#", "#.OOXOX..#", "#..XXXO..#", "#...O....#", "##########",
};
constexpr size_t kPlayerCells = 16;   // legal cells of the player in that position
constexpr size_t kComputerCells = 14; // and of the computer

struct Board {
    Board() {
        auto* turn = world.assets().create<game::BoolVariable>("turn");
        auto* started = world.assets().create<game::BoolVariable>("started");
        manager = world.assets().create<game::oth_PawnManager>("manager");
        manager->isBlackHatTurn = turn;
        manager->isGameStarted = started;
        manager->timeSecoundLimit = 1000000;
        manager->pawnTemplate = world.assets().create<engine::ObjectTemplate>(
            "pawn", [this](engine::World& w, engine::Transform* parent) {
                engine::SceneObject* o = w.createObject("pawn", parent);
                o->addComponent<engine::CircleCollider2D>()->setRadius(0.4f);
                auto* pawn = o->addComponent<game::oth_PawnController>();
                pawn->m_PawnManager = manager;
                pawn->myBodyRenderer = o->addComponent<engine::SpriteRenderer>();
                return o;
            });
        manager->availablePawnPosTemplate = world.assets().create<engine::ObjectTemplate>(
            "marker", [](engine::World& w, engine::Transform* parent) {
                engine::SceneObject* o = w.createObject("marker", parent);
                o->addComponent<engine::SpriteRenderer>();
                return o;
            });
        root = world.createObject("Reversi");
        engine::SceneObject* grid = world.createObject("Grid", &root->transform());
        grid->addComponent<engine::Grid>();
        auto* tiles =
            world.createObject("Tilemap", &grid->transform())->addComponent<engine::Tilemap>();
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const char ch = kPosition[9 - r][c];
                const engine::Vec3 centre{c + 0.5f, r + 0.5f, 0};
                if (ch == '#') {
                    tiles->setTile({c, r}, "wall");
                    engine::SceneObject* o = world.createObject("wall", &root->transform());
                    o->setTag("Solid");
                    o->transform().setPosition(centre);
                    o->addComponent<engine::BoxCollider2D>()->setSize({1, 1});
                } else if (ch == 'O' || ch == 'X') {
                    engine::SceneObject* o =
                        world.instantiate(*manager->pawnTemplate, &root->transform());
                    o->transform().setPosition(centre);
                    auto* pawn = o->getComponent<game::oth_PawnController>();
                    pawn->pawnType = ch == 'O' ? Side::PLAYER_ONE : Side::PLAYER_TOW;
                    sides.emplace_back(pawn, pawn->pawnType);
                }
            }
        controller = root->addComponent<game::oth_PlayerController>();
        controller->m_PawnManager = manager;
        world.stepFrames(2);
        controller->Init();
    }
    // Back to the position: sides as laid out, the placed pawn gone.
    void restore() {
        for (auto& [pawn, side] : sides)
            if (pawn)
                pawn->pawnType = side;
        for (auto& ref : manager->pawnsList)
            if (ref && std::find_if(sides.begin(), sides.end(),
                                    [&](auto& s) { return s.first == ref; }) == sides.end())
                world.destroyImmediate(&ref->object());
        controller->currentPlayerTurn = Side::PLAYER_TOW;
        controller->Init(); // also leaves the waiting move of the last iteration out
    }

    engine::World world;
    game::oth_PawnManager* manager = nullptr;
    game::oth_PlayerController* controller = nullptr;
    engine::SceneObject* root = nullptr;
    std::vector<std::pair<engine::Ref<game::oth_PawnController>, Side>> sides;
};

void BM_LegalCells(benchmark::State& state) {
    Board board;
    size_t found = 0;
    for (auto _ : state) {
        board.manager->UpdateAllowedSpawnPos(Side::PLAYER_ONE);
        found = board.manager->allowedSpawnPos.size();
        board.world.step();
    }
    if (found != kPlayerCells)
        state.SkipWithError(("found " + std::to_string(found) + " legal cells").c_str());
}
BENCHMARK(BM_LegalCells);

void BM_ComputerMove(benchmark::State& state) {
    Board board;
    size_t before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.restore();
        before = board.manager->allowedSpawnPos.size();
        state.ResumeTiming();
        board.controller->PlayComputerMove();
        state.PauseTiming();
        board.world.step();
        state.ResumeTiming();
    }
    if (before != kComputerCells)
        state.SkipWithError(("the computer had " + std::to_string(before) + " cells").c_str());
}
BENCHMARK(BM_ComputerMove);

void BM_Frame(benchmark::State& state) {
    Board board;
    for (auto _ : state)
        board.world.step();
}
BENCHMARK(BM_Frame);

} // namespace
