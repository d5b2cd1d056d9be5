#pragma once
// A variable holding a component; it reads as unset once the component is destroyed.

#include "engine/scene/Component.h"
#include "framework/variables/BaseVariable.h"

namespace game {

class ComponentVariable : public BaseVariable<engine::Ref<engine::Component>> {};

} // namespace game
