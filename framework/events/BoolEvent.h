#pragma once
// An event that carries a bool.

#include "framework/events/BaseEvent.h"

namespace game {

class BoolEvent : public BaseEvent<bool> {};

} // namespace game
