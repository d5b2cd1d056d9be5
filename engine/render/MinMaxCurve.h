#pragma once
// A particle value that is a constant or drawn between two constants.

#include "engine/core/Random.h"

namespace engine {

enum class MinMaxCurveMode { Constant, TwoConstants };

struct MinMaxCurve {
    MinMaxCurveMode mode = MinMaxCurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c) {}
    MinMaxCurve(float lo, float hi)
        : mode(MinMaxCurveMode::TwoConstants), constantMin(lo), constantMax(hi) {}

    // The value for a draw t in [0, 1] (ignored for a constant).
    float evaluate(float t) const {
        return mode == MinMaxCurveMode::Constant ? constant
                                                 : constantMin + (constantMax - constantMin) * t;
    }
    float draw(Random& random) const {
        return mode == MinMaxCurveMode::Constant ? constant
                                                 : random.range(constantMin, constantMax);
    }
    bool operator==(const MinMaxCurve&) const = default;
};

} // namespace engine
