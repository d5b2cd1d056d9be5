#pragma once
// Publishes a component of the scene in a ComponentVariable, once before its first
// frame, without raising the variable's change notice. Without a component it
// publishes the empty reference and removes itself at the end of the frame.

#include "engine/scene/Component.h"
#include "framework/variables/ComponentVariable.h"

namespace game {

class ExposeComponent : public engine::Component {
public:
    engine::Ref<engine::Component> component;
    ComponentVariable* componentVariable = nullptr;

    void start() override;
};

} // namespace game
