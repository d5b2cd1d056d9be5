#pragma once
// A range between two floats, read at a fraction of the way from one to the other.

#include "engine/core/Asset.h"

namespace game {

class MinMaxVariable : public engine::Asset {
public:
    float minValue = 0;
    float maxValue = 1;

    // minValue + (maxValue - minValue) * t, with t first clamped to [0, 1].
    float Value(float t) const;
};

} // namespace game
