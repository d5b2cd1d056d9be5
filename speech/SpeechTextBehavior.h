#pragma once
// A text state of a speech graph: on enter it hands its text to the channel and
// starts the typing at 0; on every frame the channel's typing progress is the
// state's normalized time; on exit the channel learns whether to clean the text and
// hide the panel. CalculHeight, an authoring aid, measures the spliced text.

#include "engine/animation/StateHook.h"
#include "speech/SpeechManager.h"
#include "speech/SpeechTextVariable.h"

namespace game {

class SpeechTextBehavior : public engine::StateHookOf<SpeechTextBehavior> {
public:
    SpeechManager* m_SpeechManager = nullptr;
    SpeechTextVariable* SpeechText = nullptr;
    int SpeechTextLenght = 0;
    float SpeechTextSugestedSpeed = 0;
    bool cleanTextAtEnd = true;
    bool hideTextPanelAtEnd = false;
    bool displayBtnNextSentense = true;

    // SpeechTextLenght := 16-bit length of the spliced text; SpeechTextSugestedSpeed :=
    // 1 + length × -0.0065 in single precision (not clamped: below 0 from 154 units).
    void CalculHeight();

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
    void stateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
    void stateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
};

} // namespace game
