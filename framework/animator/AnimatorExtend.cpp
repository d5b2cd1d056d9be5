/*
 * Replays an animator's current state from a chosen time or swaps its controller. Each operation
 * gets its animator from target() and does nothing further when that returns null, so the callback
 * lists run only after a replay was requested.
 */
#include "framework/animator/AnimatorExtend.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void AnimatorExtend::start() {
    if (!myAnimator)
        myAnimator = getComponent<engine::Animator>();
}

// Returns the animator or, after logging an error that names the skipped operation, null. A
// successful lookup is kept in myAnimator for later calls; a failed one is tried again next time.
engine::Animator* AnimatorExtend::target(const char* op) {
    // Called before the first frame, it looks on its object as start() would.
    if (!myAnimator && !isDestroyed())
        myAnimator = getComponent<engine::Animator>();
    if (!myAnimator)
        logWiringError(*this, "AnimatorExtend",
                       std::string("myAnimator is unset and the object has no Animator; ") + op +
                           " skipped");
    return myAnimator.get();
}

void AnimatorExtend::SkipActualState() {
    if (engine::Animator* a = target("SkipActualState")) {
        a->replay(0.99f, 0);
        // Runs straight after the replay call, without waiting for the state to finish.
        onActualStateSkip.invoke();
    }
}

void AnimatorExtend::SetActualStateTime(float t) {
    if (engine::Animator* a = target("SetActualStateTime")) {
        a->replay(t, 0);
        onActualStateTimeChange.invoke();
    }
}

void AnimatorExtend::ChangeAnimatorController(engine::AnimatorController* graph) {
    if (engine::Animator* a = target("ChangeAnimatorController"))
        a->setController(graph);
}

} // namespace game

ROOMQUEST_REGISTER(game::AnimatorExtend, "AnimatorExtend") {
    using game::AnimatorExtend;
    t.field("myAnimator", &AnimatorExtend::myAnimator);
    t.field("onActualStateSkip", &AnimatorExtend::onActualStateSkip);
    t.field("onActualStateTimeChange", &AnimatorExtend::onActualStateTimeChange);
    t.op("SkipActualState", &AnimatorExtend::SkipActualState);
    t.op("SetActualStateTime", &AnimatorExtend::SetActualStateTime);
    t.op("ChangeAnimatorController", &AnimatorExtend::ChangeAnimatorController);
}
