#pragma once
// An event that carries a float.

#include "framework/events/BaseEvent.h"

namespace game {

class FloatEvent : public BaseEvent<float> {};

} // namespace game
