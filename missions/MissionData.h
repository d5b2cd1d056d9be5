#pragma once
// One mission of a play-through: its identity, room and mini-game, its printed targets,
// its question and answers, and the texts, pictures and speeches that go with them.
// Authored fields come from content; the run-time ones (progress, answer, registered
// targets) start afresh when the asset is enabled and last until the app ends. The room
// fields (room, roomId, colorName, warnings, target pictures) are overwritten from the
// room chosen in the parameters.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "missions/TargetPack.h"

#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class Button;
class Sprite;
} // namespace engine

namespace game {

class DenumVariable;
class HeroData;
class IntVariable;
class SpeechTextVariable;

class MissionData : public engine::Asset {
public:
    // The run-time fields start afresh; gameState is set to 0 with a notice.
    void onEnable() override;

    DenumVariable* missionName = nullptr;
    std::string room;
    HeroData* hero = nullptr;
    DenumVariable* roomId = nullptr;
    // The global app state of this mission's mini-game.
    DenumVariable* game = nullptr;
    bool missionDone = false;
    bool missionStarted = false;
    bool allTargetsScanned = false;
    std::string colorName;
    engine::Color color;
    // 0 game not finished, 1 won, -1 lost.
    IntVariable* gameState = nullptr;
    bool blackHatDIsplayed = false;
    // Recorded by the mission manager's SetLastMissionButton; a scene widget.
    engine::Ref<engine::Button> btn_lastMissionButton;
    engine::AnimatorController* missionDoneSpeech = nullptr;
    // Played instead of missionDoneSpeech after a wrong answer, so that the guide's face
    // fits the debrief; unset: missionDoneSpeech in both cases.
    engine::AnimatorController* missionDoneWrongSpeech = nullptr;
    SpeechTextVariable* speecheDebriefVar = nullptr;
    std::string speechTextbriefCorrect;
    std::string speechTextdebriefWrong;
    std::vector<TargetPack> targetPacks;
    engine::Sprite* targetToStartMission = nullptr;
    std::string wrongRoomMissionWarningText;
    std::string scanneMeToStartMissionWarningText;
    std::string youAlreadyStartedMissionWarningText;
    std::string youAlreadyPlayedGameWon;
    std::string youAlreadyPlayedGameLoose;
    std::string questionTextDescription;
    std::vector<std::string> answersList;
    int correctAnswer = 0;
    int userAnswer = -1;
    bool userAnswerIsCorrect = false;
    engine::Sprite* fileImageAvatar = nullptr;
    std::string fileTextDescription;
    std::string MissionText;
    std::string QuestionText;
    engine::Sprite* gameImageAvatar = nullptr;
    std::string gameTextTitle;
    std::string gameTextDescription;
    engine::AnimatorController* tool01_AITargetInfoAnimatorController = nullptr;
    engine::Sprite* tool01ImageAvatar = nullptr;
    std::string tool01TextTitle;
    std::string tool01TextDescription;
    engine::AnimatorController* tool02_AITargetInfoAnimatorController = nullptr;
    engine::Sprite* tool02ImageAvatar = nullptr;
    std::string tool02TextTitle;
    std::string tool02TextDescription;
    engine::AnimatorController* tool03_AITargetInfoAnimatorController = nullptr;
    engine::Sprite* tool03ImageAvatar = nullptr;
    std::string tool03TextTitle;
    std::string tool03TextDescription;
    std::string clue01TextTitle;
    std::string clue01TextDescription;
};

} // namespace game
