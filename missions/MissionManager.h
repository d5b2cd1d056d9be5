#pragma once
// Runs a play-through: takes the missions chosen in the parameters, keeps the current
// one, records which of its targets were seen, starts and ends its mini-game, checks the
// players' answer, computes the rank, and moves the app state machines and the speech
// sequencer. It never calls a scene component: it publishes through variables and
// events. Its operations are called from scene wiring, the AR targets and the games
// (see MiniGameContract.h).

#include "engine/core/Asset.h"
#include "missions/TargetType.h"

#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class Button;
} // namespace engine

namespace game {

class AppStateManager;
class BoolVariable;
class ColorVariable;
class DenumVariable;
class GameEvent;
class IntVariable;
class MissionData;
class ParamManager;
class SpeechGlobalManager;
class StringVariable;

class MissionManager : public engine::Asset {
public:
    void Init();
    void NextMission();
    void PreviousMission();
    void SetRandomMissionDataOrder();
    MissionData* GetRandomMissionData();
    void SelectAnswer(int answer);
    void ConfirmAnswer();
    bool IsAllMissionDone() const;
    bool IsFirstMission() const;
    void CheckToDisplayTutorial();
    void CheckToDisplayBlackHatSpeech();
    void StartMission();
    void SetLastMissionButton(engine::Button* button);
    bool IsMissionStarted() const;
    void SetTargetAsScanned(TargetType type);
    bool IsTargetInActualMission(DenumVariable* missionName) const;
    void RegisterTarget(DenumVariable* missionName, const std::string& trackableName,
                        TargetType type);
    bool AllTargetScanned();
    void LoadScene(const std::string& name);
    void StartGame();
    void ExitGame();
    void UpdateGameRank();
    engine::AnimatorController*
    GetCurrentMissionAiTargetInfoAnimatorController(TargetType type) const;
    void SetParamManager(ParamManager* par) { m_ParamManager = par; }
    void OnWinGame();
    void OnLoseGame();

    // Starts a speech graph through the sequencer's autoSpeechAnimatorController.
    void PlaySpeech(engine::AnimatorController* graph, const char* operation);

    MissionData* currentMissionData = nullptr;
    StringVariable* currentMissionRoomName = nullptr;
    StringVariable* currentMissionColorName = nullptr;
    AppStateManager* m_menuAppStateManager = nullptr;
    AppStateManager* m_GlobalAppStateManager = nullptr;
    AppStateManager* m_TargetMissionRoomStateManager = nullptr;
    DenumVariable* tutorialAppState = nullptr;
    DenumVariable* finalAppState = nullptr;
    bool tutorialDisplayed = false;
    SpeechGlobalManager* m_SpeechGlobalManager = nullptr;
    // Rank names from worst to best.
    std::vector<std::string> gameRankList;
    StringVariable* userRank = nullptr;
    engine::AnimatorController* tutorialAniamtorController = nullptr;
    engine::AnimatorController* blackHatAniamtorController = nullptr;
    engine::AnimatorController* nextMissionAniamtorController = nullptr;
    engine::AnimatorController* allMissionDoneAniamtorController = nullptr;
    BoolVariable* showAiTargetInfo = nullptr;
    IntVariable* maxMissionLimitInt = nullptr;
    StringVariable* maxMissionLimitString = nullptr;
    // The play-through's missions, in play order.
    std::vector<MissionData*> missionDataList;
    ColorVariable* greenColor = nullptr;
    ColorVariable* redColor = nullptr;
    GameEvent* onMissionStart = nullptr;
    GameEvent* onSelectMissionMap = nullptr;
    GameEvent* onWinGame = nullptr;
    GameEvent* onLoseGame = nullptr;
    GameEvent* onStartGame = nullptr;
    GameEvent* onExitGame = nullptr;
    GameEvent* onLoadGameScene = nullptr;
    GameEvent* onAllStargetsScanned = nullptr;
    GameEvent* onScanTarget = nullptr;
    GameEvent* onStart_Scan = nullptr;
    GameEvent* onTool_01Scan = nullptr;
    GameEvent* onTool_02Scan = nullptr;
    GameEvent* onTool_03Scan = nullptr;
    GameEvent* onGame_Scan = nullptr;
    // The answer chosen in the current mission; -1 until one is chosen.
    int selectedAnswer = -1;
    ParamManager* m_ParamManager = nullptr;

private:
    // The current mission, or null with a wiring error naming `operation`.
    MissionData* current(const char* operation) const;
    int indexOfCurrent() const;
    void publishCurrent();
    void changeState(AppStateManager* machine, const char* field, DenumVariable* state,
                     const char* operation);
    void raise(GameEvent* event);
    // A trace line about the play-through; "mission 1 of 2 'm1' in room 'Kitchen'".
    void trace(const std::string& text) const;
    std::string currentLabel() const;
    void setGameState(MissionData& mission, int value, const char* operation);
};

} // namespace game
