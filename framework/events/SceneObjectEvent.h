#pragma once
// An event that carries a scene object.

#include "engine/scene/SceneObject.h"
#include "framework/events/BaseEvent.h"

namespace game {

class SceneObjectEvent : public BaseEvent<engine::SceneObject*> {};

} // namespace game
