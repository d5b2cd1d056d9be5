#pragma once
// A room of the play area: its number in saved parameters, its identity, its name and
// colour name, the warnings shown for it, and the pictures of the targets printed for it.
// The parameter manager copies these into the missions played in the room. Never
// written at run time.

#include "engine/core/Asset.h"

#include <string>

namespace engine {
class Sprite;
}

namespace game {

class DenumVariable;

class RoomData : public engine::Asset {
public:
    // The room's number in saved parameters.
    int saveId = 0;
    DenumVariable* roomId = nullptr;
    std::string roomName;
    // The colour's name, shown to players.
    std::string color;
    std::string scaneMeText;
    std::string wrongRoomText;
    engine::Sprite* startTarget = nullptr;
    engine::Sprite* tool_01_Target = nullptr;
    engine::Sprite* tool_02_Target = nullptr;
    engine::Sprite* tool_03_Target = nullptr;
    engine::Sprite* gameTarget = nullptr;
};

} // namespace game
