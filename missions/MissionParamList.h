#pragma once
// One mission taking part in the facilitator's parameters: the mission, the room chosen
// for it, and the two numbers that identify them in saved parameters (the mission's
// position in the parameter manager's mission names, the room's saveId).

namespace game {

class DenumVariable;

struct MissionParamList {
    MissionParamList() = default;
    // Both numbers stay 0.
    MissionParamList(DenumVariable* mission, DenumVariable* room) : mission(mission), room(room) {}

    DenumVariable* mission = nullptr;
    // Unset until a room is chosen.
    DenumVariable* room = nullptr;
    // Position of `mission` in the mission names; -1 when absent.
    int missionId = 0;
    // saveId of the chosen room; -1 when no room matches; 0 until a room is chosen.
    int roomId = 0;
};

} // namespace game
