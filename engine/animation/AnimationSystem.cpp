#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace engine {

void AnimationSystem::add(Animator* animator) {
    animators_.push_back(animator);
}

void AnimationSystem::remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end())
        return;
    if (stepping_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

void AnimationSystem::keepUntilStepEnds(std::vector<std::unique_ptr<StateHook>> hooks) {
    for (auto& h : hooks)
        kept_.push_back(std::move(h));
}

size_t AnimationSystem::size() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::animate(float /*dt*/) {
    // Whole ticks rather than the float delta, so that a state's time adds up exactly.
    const Ticks delta = world_.time().deltaTicks();
    stepping_ = true;
    // Animators made during the step start in the next one.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        // One that plays nothing has nothing to step.
        if (a && a->isActiveAndEnabled() && a->controller && a->isPlaying())
            a->step(delta);
    }
    stepping_ = false;
    kept_.clear();
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr),
                         animators_.end());
        holes_ = false;
    }
}

} // namespace engine
