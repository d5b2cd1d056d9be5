#pragma once
// A scene loader for testing: a button loads a scene by name, replacing the current one.

#include "engine/scene/Component.h"

#include <string>

namespace game {

class test_GameController : public engine::Component {
public:
    void LoadScene(const std::string& name);
};

} // namespace game
