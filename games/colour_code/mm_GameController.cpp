/*
 * Takes a colour-code game from start to result, keeping the state flags and running routines here
 * and the rows, code and seconds in the manager asset. StartGame starts the timer and allows
 * drags. Check has the manager score the row, then either wins or schedules openNextRow a second
 * later. A result comes from Check, openNextRow or TimeCounter, and each of them calls end()
 * first, then the manager's Win or Loose, then stops the routines so that no other path can
 * follow.
 */
#include "games/colour_code/mm_GameController.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/DragAndDropItem.h"
#include "engine/ui/Text.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/WiringError.h"
#include "games/colour_code/mm_PawnController.h"
#include "games/colour_code/mm_PawnManager.h"

#include <string>

namespace game {

namespace {
constexpr const char* kType = "mm_GameController";

void setFlag(BoolVariable* flag, bool value) {
    // The manager names an unset flag at Init; the game goes on without it.
    if (flag)
        flag->SetValue(value);
}
} // namespace

void mm_GameController::Init() {
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    // Both lists go over before the manager's Init, which reads the first row's cells and draws a
    // colour for each pawn of the code.
    m_PawnManager->rowList = rowList;
    m_PawnManager->pawnToFindList = pawnToFindList;
    m_PawnManager->Init();
    // A timer or a pending next row from an earlier game must not run on into this one.
    stopAllRoutines();
    initialised_ = true;
    started_ = ended_ = rowPending_ = false;
}

void mm_GameController::onEnable() {
    // Back on screen after the board was closed mid-game (its routines stopped then):
    // the game goes on where it stopped, the timer from the next second and a next row
    // that was due a second later.
    if (!started_ || ended_ || !m_PawnManager)
        return;
    // TimeCounter counts a second as soon as it runs, so it starts after a wait; without it,
    // closing and reopening the board would cost a second at once.
    startRoutine(Wait(1.0f, [this] { timer_ = startRoutine(TimeCounter()); }));
    if (rowPending_)
        startRoutine(Wait(1.0f, [this] { openNextRow(); }));
}

// Only sets the state and logs; the callers report the result and stop the routines.
void mm_GameController::end(const char* how) {
    ended_ = true;
    world().log().info(
        engine::cat(object().name(), ": the code ", m_PawnManager->CodeText(), " was ", how));
}

void mm_GameController::StartGame() {
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    // A board that was not set up yet gets its Init here, and start() then skips its own. One that
    // is set up but not yet played goes straight on to the timer.
    if (!initialised_) {
        Init();
    } else if (started_ && ended_) {
        // Another game on this board: empty rows and a new code.
        for (auto& row : rowList)
            if (engine::SceneObject* r = row.get())
                for (engine::DragAndDropItem* item : engine::DragAndDropItem::itemsBelow(*r))
                    world().destroyImmediate(&item->object());
        // Init leaves the seconds alone, and a win or a last-row loss keeps the count it ended
        // with, so a new game clears it here.
        m_PawnManager->timeSecondSpend = 0;
        // The old pawns must be gone by now, because Init reads the first row's cells again. It
        // also stops the routines and clears started_, so it has to come before both are set
        // below.
        Init();
    }
    // One timer a game: a second start does not make the time run twice as fast.
    stopRoutine(timer_);
    started_ = true;
    timer_ = startRoutine(TimeCounter());
    // Init publishes canDrag as false, so this has to follow it.
    setFlag(m_PawnManager->canDrag, true);
}

void mm_GameController::QuitGame() {
    if (!started_ || ended_)
        return;
    // Stops the timer and a next row that is still due, either of which could otherwise report a
    // loss after the players left.
    stopAllRoutines();
    ended_ = true;
    rowPending_ = false;
    m_PawnManager->timeSecondSpend = 0;
    setFlag(m_PawnManager->canDrag, false);
    setFlag(m_PawnManager->canCheck, false);
    world().log().info(
        engine::cat(kType, " '", object().name(), "': the game was left, no result"));
}

void mm_GameController::Check() {
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    mm_PawnManager& m = *m_PawnManager;
    if (!m.canCheck)
        return logWiringError(*this, kType, "m_PawnManager's canCheck is not set");
    if (ended_ || !m.canCheck->Value())
        return;
    // Besides answering, this refreshes currentPawnList, which UpdateGessIndicator scores below.
    if (!m.CanCheck())
        return;
    // With canCheck false, a second press during the pause returns at the guard above instead of
    // scoring the row twice.
    setFlag(m.canDrag, false);
    setFlag(m.canCheck, false);
    m.DesactivatePawnOnRow();
    if (m.UpdateGessIndicator()) {
        setFlag(m.isAnswerShow, true);
        end("found");
        m.Win();
        stopAllRoutines();
        return;
    }
    // Lets onEnable schedule the next row again if the board is closed during the pause.
    rowPending_ = true;
    if (world().log().tracing())
        world().log().trace("colour-code", "the next row opens in 1 s: drags until then are "
                                           "not taken (canDrag is false)");
    startRoutine(Wait(1.0f, [this] { openNextRow(); }));
}

void mm_GameController::openNextRow() {
    rowPending_ = false;
    mm_PawnManager& m = *m_PawnManager;
    // On a board of 3 rows, an unsolved third row takes currentRowIndex from 2 to 3, NextRow
    // returns true and the game is lost.
    if (m.NextRow()) {
        setFlag(m.isAnswerShow, true);
        end("not found in the last row");
        m.Loose();
        stopAllRoutines();
    }
    setFlag(m.canDrag, true);
    if (!ended_ && world().log().tracing())
        world().log().trace("colour-code", engine::cat("row ", m.currentRowIndex + 1, " opens"));
}

// The action is taken by value, so the coroutine keeps its own copy after the calling statement
// has ended.
engine::Routine mm_GameController::Wait(float seconds, std::function<void()> action) {
    co_await engine::WaitSeconds(seconds);
    if (action)
        action();
}

engine::Routine mm_GameController::TimeCounter() {
    if (!m_PawnManager)
        co_return;
    // The second is counted before it is waited for: a limit of 3 shows 2, 1 and 0, each for a
    // second, and the loss follows after three seconds. A limit of 0 skips the loop and loses
    // without a wait.
    while (m_PawnManager->timeSecondSpend < m_PawnManager->timeSecoundLimit) {
        ++m_PawnManager->timeSecondSpend;
        UpdateUI();
        co_await engine::WaitSeconds(1.0f);
    }
    m_PawnManager->timeSecondSpend = 0;
    end("not found in time");
    setFlag(m_PawnManager->canDrag, false);
    m_PawnManager->Loose();
    stopAllRoutines();
}

// Rows count from 0 inside and from 1 on screen: index 2 of 8 rows reads "3 / 8", and 45 seconds
// spent of 120 read "75 Sec". A text that is not set is skipped.
void mm_GameController::UpdateUI() {
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    const mm_PawnManager& m = *m_PawnManager;
    if (engine::Text* moves = txt_moves.get())
        moves->text =
            std::to_string(m.currentRowIndex + 1) + " / " + std::to_string(m.rowList.size());
    if (engine::Text* time = txt_time.get())
        time->text = std::to_string(m.timeSecoundLimit - m.timeSecondSpend) + " Sec";
}

} // namespace game

ROOMQUEST_REGISTER(game::mm_GameController, "mm_GameController") {
    using G = game::mm_GameController;
    t.field("m_PawnManager", &G::m_PawnManager)
        .required("no row is checked and the game never ends");
    t.field("pawnToFindList", &G::pawnToFindList);
    t.field("rowList", &G::rowList);
    t.field("txt_moves", &G::txt_moves);
    t.field("txt_time", &G::txt_time);
    t.op("Init", &G::Init);
    t.op("StartGame", &G::StartGame);
    t.op("QuitGame", &G::QuitGame);
    t.op("Check", &G::Check);
    t.op("UpdateUI", &G::UpdateUI);
}
