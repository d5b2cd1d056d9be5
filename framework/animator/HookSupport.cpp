/*
 * Detects the loop window from the fraction of normalized time, using the caller's flag as memory
 * between updates, and builds the label for wiring errors.
 */
#include "framework/animator/HookSupport.h"

#include "engine/animation/Animator.h"

#include <cmath>

namespace game {

bool loopWindow(bool& haveLooped, float normalizedTime) {
    // Subtracting the floor turns 2.985 into about 0.985, whichever loop is playing.
    const float f = normalizedTime - std::floor(normalizedTime);
    if (f < 0.99f && haveLooped)
        haveLooped = false;
    if (f > 0.98f && !haveLooped) {
        haveLooped = true;
        return true;
    }
    return false;
}

std::string hookPlace(const engine::Animator& animator, const engine::AnimatorStateInfo& info) {
    return animator.object().name() + "/" + std::string(info.name);
}

} // namespace game
