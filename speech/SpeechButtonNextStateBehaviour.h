#pragma once
// A state of a speech graph that asks for the next-step button: on enter its text,
// picture and state go to the sequencer's fields of the same names, then the
// sequencer's onButtonNextStepWait is raised.

#include "engine/animation/StateHook.h"
#include "engine/render/Sprite.h"
#include "framework/variables/DenumVariable.h"
#include "speech/SpeechGlobalManager.h"

#include <string>

namespace game {

class SpeechButtonNextStateBehaviour : public engine::StateHookOf<SpeechButtonNextStateBehaviour> {
public:
    SpeechGlobalManager* m_SpeechGlobalManager = nullptr;
    std::string speechButtonNextStepText;
    engine::Sprite* speechButtonNextStepImage = nullptr;
    DenumVariable* speechButtonNextStepState = nullptr;

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
};

} // namespace game
