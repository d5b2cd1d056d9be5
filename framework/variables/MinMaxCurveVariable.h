#pragma once
// A variable holding a particle emitter's min-max curve value (a constant or a range
// between two constants).

#include "engine/render/MinMaxCurve.h"
#include "framework/variables/BaseVariable.h"

namespace game {

class MinMaxCurveVariable : public BaseVariable<engine::MinMaxCurve> {};

} // namespace game
