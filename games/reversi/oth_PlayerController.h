#pragma once
// Runs a game of reversi on the board of oth_PawnManager: starts it and its timer,
// turns the player's taps into moves, alternates the sides, plays the computer's side,
// publishes the pawn counts and decides the result when nobody can move, the board is
// full or the time is up. The human plays PLAYER_ONE, the computer PLAYER_TOW.
//
// A move: the pawn is placed and captures at once; one second later (an Async delay
// owned by the controller, not a routine: dropped if the controller goes) the turn passes. A side
// without a legal cell passes; when neither side has one the game ends. The computer waits 1.5 s,
// then draws one of its legal cells at random from the first n - 1 of them (all of them when n is
// 1), redrawing up to n times to avoid cells next to a wall, then up to n times to avoid cells in a
// wall corner. More pawns wins; a draw is the player's win.
//
// A board closed in the middle of a game (its object deactivated: the players left the
// game) keeps the game: the timer and the computer wait, and a move whose second ends
// meanwhile passes the turn when the board opens again, after which the timer goes on
// and the computer plays if it is its turn.
//
// A tap that cannot play (a cell without a marker, or any cell while the computer
// plays) is answered: `refusedMark` flashes on the tapped cell and `onRefusedTap` runs
// (a sound). Taps outside the
// board, on a widget above it, or once the game is decided are not answered.
//
// A game is decided once: after the result, a move still waiting for its second, the
// computer's pending turn and the timer do nothing more, and the result is never
// reported a second time (a full board is seen both by the turn that finds no move and
// by the move that filled it).
//
// QuitGame ends the running game without a result (the players left it): nothing
// runs on and no result follows. A StartGame after a game (ended or left) puts the
// board back as it began: the pawns placed since are taken away and the starting
// pawns take their first sides again.

#include "engine/core/Math.h"
#include "engine/events/CallbackList.h"
#include "engine/routines/Async.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "games/reversi/oth_PawnManager.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

class FlashMark;
class IntVariable;

class oth_PlayerController : public engine::Component {
public:
    using PawnType = oth_PawnManager::PawnType;

    oth_PawnManager* m_PawnManager = nullptr;
    PawnType currentPlayerTurn = PawnType::PLAYER_ONE;
    bool enableInput = false;
    engine::Ref<engine::Text> playerOneCount;
    engine::Ref<engine::Text> playerTowCount;
    IntVariable* playerPointCount = nullptr;
    IntVariable* enemyPointCount = nullptr;
    engine::Ref<engine::Text> txt_time;
    // A hint, hidden at the first placement.
    engine::Ref<engine::SceneObject> tutorial;
    // Flashed on a cell tapped that cannot be played; may be unset.
    engine::Ref<FlashMark> refusedMark;
    engine::CallbackList<> onRefusedTap;
    bool playerONENoValidePosAvailable = false;
    bool playerTOWNoValidePosAvailable = false;

    void update() override;
    void onEnable() override;

    void StartGame();
    // Ends the running game without a result.
    void QuitGame();
    void Init();
    void PlayerInput();
    // Places a pawn of the side to play in the cell of `point` when it is legal, and
    // passes the turn one second later. Returns at that wait.
    engine::Async PlayAtPosition(engine::Vec2 point);
    void NextPayerTurn();
    void CheckWiner();
    void CalculatePoints();
    engine::Routine IATurn();
    // The computer's move after its wait: draws a cell, plays it and shows its next
    // cells. False when it has no legal cell.
    bool PlayComputerMove();
    bool CheckBorders(engine::Vec3 point) const;
    bool CheckCorners(engine::Vec3 point) const;
    bool CheckIfIsBorder(engine::Vec3 point, engine::Vec3 direction, bool& res) const;
    engine::Routine TimeCounter();
    void UpdateUI();
    void UpdatePawnCountText();
    void LoadScene(const std::string& sceneName);

    // The game has been decided (CheckWiner ran) since the last Init.
    bool gameOver() const { return gameOver_; }

private:
    void trace(const std::string& text) const;
    std::string cellText(engine::Vec2 point) const;
    bool boardSet(const char* operation) const;
    // The answer to a tap at `point` that cannot play, when it lies on the board.
    void refuseTap(engine::Vec2 point);
    void clearRefusedMark();

    bool gameOver_ = false;
    // StartGame ran: a later enable resumes the game.
    bool playing_ = false;
    // The second after a placement, then passing the turn (both sides' moves end so).
    void EndMove();
    engine::Routine ResumeGame();

    // A placed pawn waits for its second before the turn passes.
    bool movePending_ = false;
    // That second ended while the board was closed.
    bool passOwed_ = false;
    // Counts Init calls, so that a move waiting from an earlier game stays out of a new one.
    int game_ = 0;
    engine::RoutineHandle timeCounter_;
    bool reportedNoGameStarted_ = false;
    // The pawns the board began with and their sides, taken at the first start.
    void restoreStartingPawns();
    std::vector<std::pair<engine::Ref<oth_PawnController>, PawnType>> startingPawns_;
    bool startingPawnsTaken_ = false;
};

} // namespace game
