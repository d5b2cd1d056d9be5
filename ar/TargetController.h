#pragma once
// One printed image target of the AR scene. Each time its target is found it decides
// whether the scan counts for the mission in progress: if it does, the target's
// content is shown, the mission manager learns which kind of target was scanned and
// the target's information speech goes to the speech sequencer; if not, a warning
// object shows the current mission's text saying why. Whenever a mission is selected
// on the map (the mission manager's onSelectMissionMap, followed while enabled) the
// target registers itself with that mission when it stands in the mission's room.

#include "engine/ar/TrackableEventHandler.h"
#include "engine/events/CallbackList.h"
#include "missions/TargetType.h"

namespace engine {
class AnimatorController;
class Text;
} // namespace engine

namespace game {

class DenumVariable;
class MissionManager;

class TargetController : public engine::ar::TrackableEventHandler {
public:
    using TargetType = game::TargetType;

    MissionManager* m_MissionManager = nullptr;
    DenumVariable* roomId = nullptr;
    // The current mission's name while this target's room is the mission's room.
    DenumVariable* missionName = nullptr;
    engine::Ref<engine::Text> txt_wrongMissionText;
    engine::Ref<engine::SceneObject> badObject;
    engine::Ref<engine::SceneObject> contentObject;
    TargetType type = TargetType::NONE;
    engine::AnimatorController* currentAITargetInfoAnimatorController = nullptr;
    engine::CallbackList<> onTrackingFoundRightMission;
    engine::CallbackList<> onTrackingFoundWrongMission;
    engine::CallbackList<> onTrackingLost;

    void OnMissionStart();
    void SetMissionName();

    void onEnable() override;
    void onDisable() override;

protected:
    void targetFound() override;
    void targetLost() override;

private:
    void show(bool content, bool warning);
    void setWarningText(const std::string& text);
};

} // namespace game
