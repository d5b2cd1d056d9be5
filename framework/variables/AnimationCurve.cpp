/*
 * Keeps keys sorted by time and interpolates between the two that surround the requested time.
 * Both setKeys and AddKey maintain that order, and Evaluate relies on it for its end checks and
 * its binary search.
 */
#include "framework/variables/AnimationCurve.h"

#include "engine/content/Registry.h"

#include <algorithm>
#include <cmath>

namespace game {

static bool byTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    // A stable sort keeps keys with equal times in their given order, which decides the value read
    // at that time.
    std::stable_sort(keys.begin(), keys.end(), byTime);
    keys_ = std::move(keys);
}

int AnimationCurve::AddKey(Keyframe key) {
    // upper_bound places the new key after existing keys of the same time, so times 0, 1, 1, 2
    // plus another 1 return index 3.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key, byTime);
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0;
    // NaN fails both range checks below, and the search would then return end(), which must not be
    // dereferenced.
    if (std::isnan(time))
        return keys_.front().value;
    if (time <= keys_.front().time)
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The segment [k0, k1] holding `time`: k1 is the first key after it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    // Guards the division below against a zero-length segment.
    if (dt <= 0)
        return k1.value;
    // Checked before the blend, where an infinite tangent times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
        return k0.value;
    // s is the position within the segment, from 0 to 1. Tangents are slopes per unit of time,
    // hence their factor dt. With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 =
    // 0.15625 and the result 1.5625.
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace game

ROOMQUEST_REGISTER(game::Keyframe, "Keyframe") {
    t.field("time", &game::Keyframe::time);
    t.field("value", &game::Keyframe::value);
    t.field("inTangent", &game::Keyframe::inTangent);
    t.field("outTangent", &game::Keyframe::outTangent);
    t.field("tangentMode", &game::Keyframe::tangentMode);
}

// {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]}
ROOMQUEST_REGISTER(game::AnimationCurve, "AnimationCurve") {
    t.fieldWith<std::vector<game::Keyframe>>(
        "keys", [](game::AnimationCurve& c, std::vector<game::Keyframe> keys) {
            c.setKeys(std::move(keys));
        });
}
