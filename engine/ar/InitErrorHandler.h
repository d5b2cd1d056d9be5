#pragma once
// Reports a failed AR initialisation while it is enabled: an error line with the
// reason, and `errorObject` (a panel telling the user) shown when set.

#include "engine/scene/Component.h"

#include <string>

namespace engine::ar {

class InitErrorHandler : public Component {
public:
    Ref<SceneObject> errorObject;

    void onEnable() override;
    void onDisable() override;

    void onInitialisationError(std::string reason);
};

} // namespace engine::ar
