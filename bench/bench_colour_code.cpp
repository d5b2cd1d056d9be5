// The colour-code board: checking a full row, as the check button does, on a board
// built as the demo's (a canvas, rows of drop cells each holding a pawn, the hidden
// code, the feedback marks listening to the manager's variables).
//   BM_CheckRow/N     the feedback rule on a row of N columns (the rule compares every
//                     column with every code position: N² colour tests and 2N to
//                     N² + 3N notifying sets)
//   BM_CanCheck/N     the row looked up again from its cells (done after every drop)
//   BM_PlayAllRows    a whole eight-row game of four columns without its pauses:
//                     start, then each row refreshed, checked and left for the next
// Each checks its result (the marks of a known row, a full row, the rows played).
// A check also builds its log line ("row 1: ... -> 2 1 0 0"); no sink is attached.

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/DragAndDropItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/colour_code/mm_GuessMarks.h"
#include "games/colour_code/mm_PawnController.h"
#include "games/colour_code/mm_PawnManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using game::mm_PawnManager;
using Pawn = mm_PawnManager::PawnType;

struct Board {
    engine::World world;
    mm_PawnManager* manager = nullptr;
    int marksShown = 0;

    Board(int columns, int rows) {
        auto& a = world.assets();
        manager = a.create<mm_PawnManager>("mm_PawnManager");
        manager->colorsPawn = {
            {1, 0.6f, 0.1f, 1}, {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.9f, 1}, {1, 0.9f, 0.2f, 1}};
        manager->collumCount = columns;
        manager->isAnswerShow = a.create<game::BoolVariable>("isAnswerShow");
        manager->canCheck = a.create<game::BoolVariable>("canCheck");
        manager->canDrag = a.create<game::BoolVariable>("canDrag");
        manager->isGameStarted = a.create<game::BoolVariable>("isGameStarted");
        manager->CurrentRowIndex = a.create<game::IntVariable>("CurrentRowIndex");
        manager->currentGuessIndex = a.create<game::IntVariable>("currentGuessIndex");
        manager->currentGuessType = a.create<game::IntVariable>("currentGuessType");
        manager->currentGuessIndex->onChange.add([this] { ++marksShown; });

        engine::SceneObject* canvas = world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        std::vector<engine::Ref<engine::SceneObject>> markRows;
        for (int r = 0; r < rows; ++r) {
            engine::SceneObject* row = world.createObject("Row", &canvas->transform());
            engine::SceneObject* marks = world.createObject("Marks", &row->transform());
            for (int c = 0; c < columns; ++c) {
                engine::SceneObject* cell = world.createObject("Cell", &row->transform());
                cell->addComponent<engine::RectTransform>();
                cell->addComponent<engine::DragAndDropCell>();
                engine::SceneObject* pawn = world.createObject("Pawn", &cell->transform());
                pawn->addComponent<engine::DragAndDropItem>();
                // Guesses run through the colours: the code below shares some of them.
                addPawn(pawn, static_cast<Pawn>((r + c) % 4));
                world.createObject("Mark", &marks->transform())->addComponent<engine::Image>();
            }
            manager->rowList.emplace_back(row);
            markRows.emplace_back(marks);
        }
        for (int c = 0; c < columns; ++c) {
            engine::SceneObject* code = world.createObject("Code", &canvas->transform());
            manager->pawnToFindList.emplace_back(addPawn(code, static_cast<Pawn>(c % 4)));
        }
        auto* shown = world.createObject("Board")->addComponent<game::mm_GuessMarks>();
        shown->m_PawnManager = manager;
        shown->markRowList = markRows;
        shown->markColors = {{0.3f, 0.3f, 0.3f, 1}, {1, 1, 1, 1}, {0.2f, 0.8f, 0.4f, 1}};
        shown->onEnable(); // wired after it was made
        manager->currentRowIndex = 0;
        manager->UpdateCurrentPawnList();
    }

    game::mm_PawnController* addPawn(engine::SceneObject* o, Pawn t) {
        auto* image = o->addComponent<engine::Image>();
        auto* p = o->addComponent<game::mm_PawnController>();
        p->m_PawnManager = manager;
        p->type = t;
        p->myImage = image;
        return p;
    }
};

void BM_CheckRow(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    Board board(columns, 1);
    bool solved = true;
    for (auto _ : state) {
        solved = board.manager->UpdateGessIndicator();
        benchmark::DoNotOptimize(solved);
    }
    // Row 0 guesses (c % 4), which is the code itself.
    if (!solved || board.marksShown != columns * static_cast<int>(state.iterations()))
        state.SkipWithError("the row was not read as the code");
    state.SetItemsProcessed(state.iterations() * columns);
}
BENCHMARK(BM_CheckRow)->Arg(4)->Arg(8)->Arg(16);

void BM_CanCheck(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), 1);
    bool full = false;
    for (auto _ : state) {
        full = board.manager->CanCheck();
        benchmark::DoNotOptimize(full);
    }
    if (!full)
        state.SkipWithError("the full row was not seen as full");
}
BENCHMARK(BM_CanCheck)->Arg(4)->Arg(16);

void BM_PlayAllRows(benchmark::State& state) {
    Board board(4, 8);
    int rows = 0;
    for (auto _ : state) {
        board.manager->currentRowIndex = 0;
        board.manager->UpdateCurrentPawnList();
        rows = 0;
        do {
            board.manager->CanCheck();
            board.manager->UpdateGessIndicator();
            ++rows;
        } while (!board.manager->NextRow());
        benchmark::DoNotOptimize(rows);
    }
    if (rows != 8)
        state.SkipWithError("the game did not play its eight rows");
}
BENCHMARK(BM_PlayAllRows);

} // namespace
