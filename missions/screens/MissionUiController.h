#pragma once
// Fills the mission pages (file, question, game, tools, clue) with the current
// mission's texts and pictures each time a mission starts. Every widget may be unset;
// an unset one is left alone. A question page with answer widgets needs as many of them
// as the mission has answers; the answers beyond them are not shown (with an error line).

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class MissionData;
class MissionManager;

class MissionUiController : public engine::Component {
public:
    using TextRef = engine::Ref<engine::Text>;
    using ImageRef = engine::Ref<engine::Image>;
    using ButtonRef = engine::Ref<engine::Button>;

    // Run time: the mission shown.
    MissionData* missionData = nullptr;
    MissionManager* m_MissionManager = nullptr;

    TextRef questionTextQuestion;
    TextRef questionTextQuestion_mainboard;
    std::vector<TextRef> questionTextAnwserList;
    ButtonRef questionConfirmAnswerButton;
    ImageRef targetToStartMission;

    ImageRef fileImageAvatar;
    TextRef fileTextDescription;
    TextRef MissionText;
    TextRef QuestionText;
    TextRef QuestionText_filePage;

    ImageRef gameButtonImage;
    ImageRef gameImageAvatar;
    TextRef gameTextTitle;
    TextRef gameTextDescription;

    ImageRef tool01ButtonImage;
    ImageRef tool01ImageAvatar;
    TextRef tool01TextTitle;
    TextRef tool01TextDescription;
    ImageRef tool02ButtonImage;
    ImageRef tool02ImageAvatar;
    TextRef tool02TextTitle;
    TextRef tool02TextDescription;
    ImageRef tool03ButtonImage;
    ImageRef tool03ImageAvatar;
    TextRef tool03TextTitle;
    TextRef tool03TextDescription;

    ButtonRef clue01Button;
    TextRef clue01TextTitle;
    TextRef clue01TextDescription;

    TextRef debriefWin;
    TextRef debriefLoose;

    // Delegates on the mission manager's onMissionStart, onStartGame, onExitGame.
    void OnMissionStart();
    void OnStartGame() {}
    void OnExitGame() {}
    void UpdateTargetToStartMission();

    void onEnable() override;
    void onDisable() override;

private:
    void showAnswers(const MissionData& mission);
};

} // namespace game
