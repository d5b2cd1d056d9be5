#pragma once
// Runs one colour-code board: hands the rows and the hidden code to the manager at
// start, counts the time, and checks the current row when the players press the
// check button. A row that is not solved leaves its marks on screen for a second
// before the next row opens; the last row unsolved, or the time running out, loses.
//
// A game that has ended (won, or lost on the last row or on time) takes no further
// checks, so a late press can never report a win after a loss; a time-out also stops
// the dragging. A board closed mid-game (its object deactivated, which stops the
// timer and the pause) goes on when it is shown again. A check looks at the row again before it
// runs: a pawn taken out of a full row since the last drop leaves the check refused.
//
// QuitGame ends a running game without a result (the players left it). A StartGame
// after a game (ended or left) plays afresh: the pawns dropped on the rows are taken
// away and a new code is drawn. StartGame may come before the board's first frame (the
// board is set up first).

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class mm_PawnController;
class mm_PawnManager;

class mm_GameController : public engine::Component {
public:
    mm_PawnManager* m_PawnManager = nullptr;
    // The hidden code, one pawn per column, in column order.
    std::vector<engine::Ref<mm_PawnController>> pawnToFindList;
    // The rows of the board, first row first.
    std::vector<engine::Ref<engine::SceneObject>> rowList;
    engine::Ref<engine::Text> txt_moves;
    engine::Ref<engine::Text> txt_time;

    void Init();
    void StartGame();
    // Ends the running game without a result.
    void QuitGame();
    void Check();
    engine::Routine TimeCounter();
    // Waits `seconds`, then runs `action`.
    engine::Routine Wait(float seconds, std::function<void()> action);
    void UpdateUI();

    void start() override {
        if (!initialised_)
            Init();
    }
    void onEnable() override;
    void onDisable() override { stopAllRoutines(); }

private:
    // Marks the game as over and logs how it ended.
    void end(const char* how);
    // What a check does a second after an unsolved row: the next row, or the loss.
    void openNextRow();

    bool initialised_ = false;
    bool started_ = false;
    bool ended_ = false;
    // A check's next row is due.
    bool rowPending_ = false;
    engine::RoutineHandle timer_;
};

} // namespace game
