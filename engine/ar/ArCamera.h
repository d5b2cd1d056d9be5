#pragma once
// The AR camera of a scene: while it is enabled the device camera is in use, its
// picture is the scene's background in the player, and picture-based tracking
// sources may look at it.

#include "engine/scene/Component.h"

namespace engine::ar {

class ArCamera : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine::ar
