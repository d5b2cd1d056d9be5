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
//   BM_LegalCellsBySize  the legal-cell search on generated boards of 8 x 8 to 64 x 64
//                      cells: its time per cell (`perCell`) should stay flat
// Each checks the number of legal cells found (the generated boards against a count
// made here on a plain array, by the rule the board's search follows).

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

// The generated N x N position: interior cells hold a pawn except on a sparse pattern
// of gaps, sides alternating in runs, so that every side has legal cells all over.
std::vector<std::string> generatedPosition(int n) {
    std::vector<std::string> rows(static_cast<size_t>(n + 2),
                                  std::string(static_cast<size_t>(n + 2), '#'));
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) {
            char& ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if ((r * 7 + c * 3) % 5 == 0 || (r * c) % 11 == 0)
                ch = '.';
            else
                ch = ((r / 2 + c / 3) % 2 == 0) ? 'O' : 'X';
        }
    return rows;
}

// The legal cells of `side` by the search's rule: from each own pawn, in each of the
// eight directions, cells 1, 2 ... away while under maxCheckDistance (8): an own pawn
// goes on, an empty cell or a wall ends the direction, an opponent's pawn makes the cell
// beyond it legal when that cell is empty (the direction then goes on from there).
size_t referenceLegalCells(const std::vector<std::string>& rows, char side) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::vector<bool> legal(static_cast<size_t>(h * w), false);
    auto at = [&](int r, int c) { return rows[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if (at(r, c) != side)
                continue;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    if (dr == 0 && dc == 0)
                        continue;
                    for (int k = 1; k < 8; ++k) {
                        const char probe = at(r + dr * k, c + dc * k);
                        if (probe == '.' || probe == '#')
                            break;
                        if (probe == side)
                            continue;
                        const int br = r + dr * (k + 1), bc = c + dc * (k + 1);
                        if (at(br, bc) == '.')
                            legal[static_cast<size_t>(br * w + bc)] = true;
                    }
                }
        }
    return static_cast<size_t>(std::count(legal.begin(), legal.end(), true));
}

struct Board {
    explicit Board(std::vector<std::string> rows = {std::begin(kPosition), std::end(kPosition)}) {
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
        const int size = static_cast<int>(rows.size());
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                const char ch = rows[static_cast<size_t>(size - 1 - r)][static_cast<size_t>(c)];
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

void BM_LegalCellsBySize(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::string> rows = generatedPosition(n);
    Board board(rows);
    board.manager->maxPawnCount = n * n;
    size_t found = 0;
    for (auto _ : state) {
        board.manager->UpdateAllowedSpawnPos(Side::PLAYER_ONE);
        found = board.manager->allowedSpawnPos.size();
        board.world.step();
    }
    state.counters["cells"] = n * n;
    state.counters["perCell"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const size_t want = referenceLegalCells(rows, 'O');
    if (found != want)
        state.SkipWithError(
            ("found " + std::to_string(found) + " legal cells of " + std::to_string(want)).c_str());
}
BENCHMARK(BM_LegalCellsBySize)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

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
