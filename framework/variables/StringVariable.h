#pragma once
// A variable holding a text.

#include "framework/variables/BaseVariable.h"

#include <string>

namespace game {

class StringVariable : public BaseVariable<std::string> {};

} // namespace game
