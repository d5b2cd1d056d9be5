#pragma once
// How a mini-game tells the mission flow that it ended.
//
// Every mini-game has a manager asset that holds, under these names:
//   MissionManager*             m_MissionManager   the mission flow
//   engine::AnimatorController* AIOnWinSpeech      speech graph played on a win
//   engine::AnimatorController* AIOnLooseSpeech    speech graph played on a loss
//   GameEvent*                  onWinGame          raised on a win
//   GameEvent*                  onLoseGame         raised on a loss
// (register them as fields of the manager under the same names). Wire onWinGame and
// onLoseGame to the same event assets as the mission manager's.
//
// A game is entered through MissionManager::StartGame: the global machine is at the
// current mission's `game` state, the menu machine at no state, the mission's gameState
// is 0 and onStartGame was raised. When it ends, the manager calls WinMiniGame(*this)
// or LoseMiniGame(*this), which does, in this order:
//   1. the sequencer's autoSpeechAnimatorController.SetValue(AIOnWinSpeech or
//      AIOnLooseSpeech): the speech starts at once;
//   2. the current mission's gameState.SetValue(1 on a win, -1 on a loss);
//   3. onWinGame or onLoseGame is raised.
// Leaving the game afterwards goes through MissionManager::ExitGame (scene wiring).
// gameState then tells the AR targets that the game was already played.
//
// An unset reference is a wiring error: one error line naming the manager and the
// field, the step that needs it is skipped and the others still run (the event is
// raised even when the mission flow is not wired, so the game scene can close).

#include <string_view>

namespace engine {
class AnimatorController;
class Object;
} // namespace engine

namespace game {

class GameEvent;
class MissionManager;

// The values written into a mission's gameState.
enum class MiniGameOutcome : int { NotFinished = 0, Won = 1, Lost = -1 };

// The three steps above for one outcome. `manager` names the game in error lines.
void EndMiniGame(const engine::Object& manager, MissionManager* missionManager,
                 engine::AnimatorController* speech, GameEvent* outcomeEvent,
                 MiniGameOutcome outcome);

// The same, reading the fields of a game manager by their usual names.
template <class Manager> void WinMiniGame(Manager& manager) {
    EndMiniGame(manager, manager.m_MissionManager, manager.AIOnWinSpeech, manager.onWinGame,
                MiniGameOutcome::Won);
}
template <class Manager> void LoseMiniGame(Manager& manager) {
    EndMiniGame(manager, manager.m_MissionManager, manager.AIOnLooseSpeech, manager.onLoseGame,
                MiniGameOutcome::Lost);
}

// The current mission's gameState value (0 when the mission flow or its current
// mission is not set): lets a game scene tell a replay from a first play.
int CurrentMiniGameState(const MissionManager* missionManager);

} // namespace game
