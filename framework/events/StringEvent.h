#pragma once
// An event that carries a text.

#include "framework/events/BaseEvent.h"

#include <string>

namespace game {

class StringEvent : public BaseEvent<std::string> {};

} // namespace game
