#pragma once
// Shows the players where they are in the play-through, from the mission manager's
// records, every frame: on the map, one button per mission of the play-through in its
// order (its title; the current one with its room and the only one that can be tapped;
// done ones with a mark, right or wrong), and the next step in words ("Scannez la cible
// Départ — Datacenter") until the mission has started; on the debrief, the players'
// answer beside the right one, in the right or wrong colour; on the final page, the
// score ("2 / 3") and a line per mission. The right or wrong sound plays as an answer
// is confirmed. Every widget and sound may be left unset; buttons beyond the
// play-through are hidden.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Text;
} // namespace engine

namespace game {

class MissionData;
class MissionManager;

class MissionProgressView : public engine::Component {
public:
    MissionManager* manager = nullptr;
    std::vector<engine::Ref<engine::Button>> missionButtons;
    // The label of each mission button, in the same order.
    std::vector<engine::Ref<engine::Text>> missionLabels;
    engine::Ref<engine::Text> nextStepText;
    // The label printed on the start card of every room.
    std::string startTargetLabel = "Départ";
    engine::Ref<engine::Text> debriefAnswerText;
    engine::Ref<engine::Text> debriefRightText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> summaryText;
    engine::Ref<engine::AudioSource> rightSound;
    engine::Ref<engine::AudioSource> wrongSound;
    engine::Color rightColor{0.45f, 0.85f, 0.5f, 1};
    engine::Color wrongColor{1.0f, 0.55f, 0.5f, 1};

    void update() override;

    // The texts, for a mission of the play-through (exposed for the tests).
    static std::string buttonLabel(const MissionData& mission, int index, bool current);
    static std::string answerText(const MissionData& mission, int answer);

private:
    void showMap(const std::vector<MissionData*>& missions, const MissionData* current);
    void showDebrief(const MissionData* current);
    void showFinal(const std::vector<MissionData*>& missions);
    void soundAnswers(const std::vector<MissionData*>& missions);
    bool reportedNoManager_ = false;
    std::vector<const MissionData*> answered_; // the done missions already sounded
};

} // namespace game
