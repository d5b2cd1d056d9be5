#pragma once
// One card of the AR view: the printed target of one kind (start, game, tool 1-3) in
// the current mission's room, for players who aim at targets without seeing them on a
// camera picture. Every frame the card takes the picture of the room's target (the
// room's RoomData sprite of that kind) and shows the target's state: its frame dim and
// no state text while the target is not seen, the tracked colour and text while the
// camera (or a desk key) tracks it, the seen colour and text once the mission counted
// it. The target is the TargetController of that kind standing in the mission's room.
// The card offers its target, by the text of its label, to the keyboard's tracking
// source when there is one (the desktop player's keys 1-9 and target prompt). A tap on
// the card toggles its target there as its key does, so that a tablet with no camera
// and no keyboard still shows the room's prints.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "missions/TargetType.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class MissionManager;
class RoomData;
class TargetController;

class TargetCard : public engine::Component, public engine::IPointerClickHandler {
public:
    enum class State { NotSeen, Tracked, Seen };

    MissionManager* m_MissionManager = nullptr;
    // The rooms whose target pictures the card shows, matched by roomId.
    std::vector<RoomData*> rooms;
    TargetType type = TargetType::NONE;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Text> stateText;
    // May be unset: the card's name of its kind of target ("Départ").
    engine::Ref<engine::Text> label;
    engine::Color notSeenColor{0.35f, 0.38f, 0.42f, 1};
    engine::Color trackedColor{0.106f, 0.478f, 0.263f, 1};
    engine::Color seenColor{0.122f, 0.373f, 0.478f, 1};
    std::string trackedText = "vue";
    std::string seenText = "déjà vue";
    // How opaque the picture is while its target is not seen.
    float notSeenAlpha = 0.45f;

    void update() override;
    void onPointerClick(engine::PointerEventData& event) override;

    State state() const { return state_; }

private:
    TargetController* controller() const;
    State state_ = State::NotSeen;
    bool wiringReported_ = false;
};

} // namespace game
