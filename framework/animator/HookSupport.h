#pragma once
// Small pieces shared by the state hooks of the framework.

#include "engine/animation/StateHook.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

// The loop window near the end of each play-through, on an update at normalized time
// t with fraction f = t mod 1: first, when f < 0.99 and `haveLooped` is set, it is
// cleared; then, when f > 0.98 and `haveLooped` is clear, it is set and the window
// fires (true). Every update strictly between 0.98 and 0.99 therefore fires; one at
// 0.99 or more fires only when the update before it was at 0.98 or less.
bool loopWindow(bool& haveLooped, float normalizedTime);

// "<object>/<state>": how a hook names itself in wiring errors.
std::string hookPlace(const engine::Animator& animator, const engine::AnimatorStateInfo& info);

} // namespace game
