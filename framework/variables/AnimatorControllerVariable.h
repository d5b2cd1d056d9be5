#pragma once
// A variable holding an animation graph (an asset).

#include "framework/variables/BaseVariable.h"

namespace engine {
class AnimatorController;
}

namespace game {

class AnimatorControllerVariable : public BaseVariable<engine::AnimatorController*> {};

} // namespace game
