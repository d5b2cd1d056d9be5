#pragma once
// The exit state of a speech graph: on enter the sequencer's onSpeechStepExit is
// raised, which hands over to the next step graph.

#include "engine/animation/StateHook.h"
#include "speech/SpeechGlobalManager.h"

namespace game {

class SpeechExitBehaviour : public engine::StateHookOf<SpeechExitBehaviour> {
public:
    SpeechGlobalManager* m_SpeechGlobalManager = nullptr;

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
};

} // namespace game
