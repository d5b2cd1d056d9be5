#pragma once
// A variable holding a scene object; it reads as unset once the object is destroyed.

#include "engine/scene/SceneObject.h"
#include "framework/variables/BaseVariable.h"

namespace game {

class SceneObjectVariable : public BaseVariable<engine::Ref<engine::SceneObject>> {};

} // namespace game
