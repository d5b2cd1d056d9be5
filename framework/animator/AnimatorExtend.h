#pragma once
// Jumps within the current state of an animator, or gives it another graph.
// `myAnimator` defaults (before the first frame) to the animator on the same object.

#include "engine/animation/Animator.h"
#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"

namespace game {

class AnimatorExtend : public engine::Component {
public:
    engine::Ref<engine::Animator> myAnimator;
    engine::CallbackList<> onActualStateSkip;
    engine::CallbackList<> onActualStateTimeChange;

    // Replays the current state from normalized time 0.99, then runs onActualStateSkip.
    void SkipActualState();
    // Replays the current state from normalized time t, then runs onActualStateTimeChange.
    void SetActualStateTime(float t);
    // The animator is given the graph and restarts on its entry state.
    void ChangeAnimatorController(engine::AnimatorController* graph);

    void start() override;

private:
    engine::Animator* target(const char* op);
};

} // namespace game
