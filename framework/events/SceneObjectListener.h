#pragma once
// A marker on scene objects; it has no fields and does nothing.

#include "engine/scene/Component.h"

namespace game {

class SceneObjectListener : public engine::Component {};

} // namespace game
