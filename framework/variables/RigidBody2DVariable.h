#pragma once
// A variable holding a 2D rigid body; it reads as unset once the body is destroyed.

#include "framework/variables/BaseVariable.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class RigidBody2DVariable : public BaseVariable<engine::Ref<engine::Rigidbody2D>> {};

} // namespace game
