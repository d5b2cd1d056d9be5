#pragma once
// Hides objects while the screen shows a camera picture: the players then aim at the
// printed targets through the picture, and the desk's stand-ins for it (the target
// cards) would only cover it. Each object active when the picture appears is made
// inactive, and made active again when the picture goes (an object that was inactive
// then, or that other code set meanwhile, is left as it is).

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <vector>

namespace game {

class HideOverCamera : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> objects;

    void update() override;

    bool hiding() const { return hiding_; }

private:
    bool hiding_ = false;
    std::vector<engine::Ref<engine::SceneObject>> hidden_;
};

} // namespace game
