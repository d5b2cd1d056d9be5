#pragma once
// A variable holding an animator; it reads as unset once the animator is destroyed.

#include "framework/variables/BaseVariable.h"

namespace engine {
class Animator;
}

namespace game {

class AnimatorVariable : public BaseVariable<engine::Ref<engine::Animator>> {};

} // namespace game
