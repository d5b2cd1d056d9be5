#pragma once
// A state hook that, at each pass through the loop window, sets the trigger
// `triggerName` on its animator when a draw r in [0, 1] is below `chance`.

#include "engine/animation/StateHook.h"

#include <string>

namespace game {

class RandomTriggerStateBehavior : public engine::StateHookOf<RandomTriggerStateBehavior> {
public:
    bool haveLooped = false;
    float chance = 0;
    std::string triggerName;

    void stateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
};

} // namespace game
