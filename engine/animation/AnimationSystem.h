#pragma once
// The world's animation step: every live animator, in the order they were created,
// advances by the frame's scaled delta (frame step 6, after routines).

#include "engine/animation/StateHook.h"
#include "engine/scene/World.h"

#include <memory>
#include <vector>

namespace engine {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}

    void add(Animator* animator);
    void remove(Animator* animator);
    size_t size() const;
    // Hook copies of an animator destroyed while one of them runs: they live until the
    // animation step ends, so that the running hook and its callback lists stay valid.
    void keepUntilStepEnds(std::vector<std::unique_ptr<StateHook>> hooks);

    void animate(float dt) override;

private:
    World& world_;
    std::vector<Animator*> animators_; // null where one was removed during a step
    std::vector<std::unique_ptr<StateHook>> kept_;
    bool stepping_ = false;
    bool holes_ = false;
};

} // namespace engine
