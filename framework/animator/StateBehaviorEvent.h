#pragma once
// A state hook that runs callback lists: on enter, on every update, near the end of
// each play-through (the loop window) and on exit.

#include "engine/animation/StateHook.h"
#include "engine/events/CallbackList.h"

namespace game {

class StateBehaviorEvent : public engine::StateHookOf<StateBehaviorEvent> {
public:
    engine::CallbackList<> onStateEnter;
    engine::CallbackList<> onStateUpdate;
    engine::CallbackList<> onStateAnimLoop;
    engine::CallbackList<> onStateExit;
    bool haveLooped = false;

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
    void stateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
    void stateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
};

} // namespace game
