/*
 * Interpolates linearly between two authored bounds, which need not be in rising order: from 4 to
 * 2, t = 0.25 gives 3.5.
 */
#include "framework/variables/MinMaxVariable.h"

#include "engine/content/Registry.h"
#include "engine/core/Math.h"

namespace game {

float MinMaxVariable::Value(float t) const {
    return minValue + (maxValue - minValue) * engine::clamp01(t);
}

} // namespace game

ROOMQUEST_REGISTER(game::MinMaxVariable, "MinMaxVariable") {
    t.field("minValue", &game::MinMaxVariable::minValue);
    t.field("maxValue", &game::MinMaxVariable::maxValue);
}
