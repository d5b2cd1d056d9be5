#pragma once
// A keyframed curve: keys of (time, value, in and out tangents), evaluated as a cubic
// Hermite spline between neighbouring keys. Before the first key it holds the first
// value, after the last the last value. A key whose out tangent or the next key's in
// tangent is infinite makes a step: the segment holds its start value.

#include <vector>

namespace game {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    int tangentMode = 0;

    Keyframe() = default;
    Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Replaces every key; the keys are kept in time order.
    void setKeys(std::vector<Keyframe> keys);
    // Adds a key in time order; returns its index.
    int AddKey(Keyframe key);
    int length() const { return static_cast<int>(keys_.size()); }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

} // namespace game
