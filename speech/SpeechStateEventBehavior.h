#pragma once
// A speech state hook: the channel's onSpeechStateEnter on enter, onSpeechStateExit
// on exit.

#include "engine/animation/StateHook.h"
#include "speech/SpeechManager.h"

namespace game {

class SpeechStateEventBehavior : public engine::StateHookOf<SpeechStateEventBehavior> {
public:
    SpeechManager* m_SpeechManager = nullptr;

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
    void stateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
};

} // namespace game
