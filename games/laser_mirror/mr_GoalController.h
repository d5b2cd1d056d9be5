#pragma once
// The goal's text: shows the end-of-level message when scene wiring calls
// LevelComplete.

#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace game {

class mr_GoalController : public engine::Component {
public:
    enum class GoalType : int32_t { PLAYER = 0, ENEMY = 1 };

    engine::Ref<engine::Text> levelComplet_text;
    GoalType goal = GoalType::PLAYER;

    void LevelComplete();
};

} // namespace game
