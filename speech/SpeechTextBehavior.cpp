/*
 * Feeds a speech channel from one text state of an animator graph. Entering stores the text,
 * progress 0 and the button flag, then raises the enter event; updates copy the state's time;
 * leaving stores the two end flags, then raises the exit event. The channel is shared, so each
 * value must be written before the raise for listeners to find it there.
 */
#include "speech/SpeechTextBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "speech/SpeechHooks.h"

namespace game {

namespace {
constexpr const char* kHook = "SpeechTextBehavior";
}

// Measures the text with its variables' current values, so the result can differ between calls. An
// unset text counts as length 0 and gives speed 1; 100 units give 1 - 0.65 = 0.35. The state
// methods below use neither result.
void SpeechTextBehavior::CalculHeight() {
    const size_t length = SpeechText ? SpeechText->parsed16().size() : 0;
    SpeechTextLenght = static_cast<int>(length);
    SpeechTextSugestedSpeed = 1.0f + static_cast<float>(SpeechTextLenght) * -0.0065f;
}

void SpeechTextBehavior::stateEnter(engine::Animator& animator,
                                    const engine::AnimatorStateInfo& info, int) {
    if (!wiredOrReport(m_SpeechManager, animator, info, kHook, "m_SpeechManager"))
        return;
    SpeechManager& c = *m_SpeechManager;
    // The result is not tested: an unset text is reported, yet the null is still stored, so the
    // channel does not keep the text of an earlier state.
    wiredOrReport(SpeechText, animator, info, kHook, "SpeechText");
    c.speechText = SpeechText;
    // Without this reset, listeners of the enter event would read the progress at which the
    // previous text stopped.
    if (wiredOrReport(c.speechTextNormalizedTime, animator, info, kHook,
                      "m_SpeechManager.speechTextNormalizedTime"))
        c.speechTextNormalizedTime->SetValue(0);
    c.displayBtnNextSentense = displayBtnNextSentense;
    raiseOrReport(c.onSpeechTextStateEnter, animator, info, kHook,
                  "m_SpeechManager.onSpeechTextStateEnter");
}

void SpeechTextBehavior::stateUpdate(engine::Animator&, const engine::AnimatorStateInfo& info,
                                     int) {
    // Unset references were reported on enter.
    if (m_SpeechManager && m_SpeechManager->speechTextNormalizedTime)
        m_SpeechManager->speechTextNormalizedTime->SetValue(info.normalizedTime);
}

void SpeechTextBehavior::stateExit(engine::Animator& animator,
                                   const engine::AnimatorStateInfo& info, int) {
    if (!wiredOrReport(m_SpeechManager, animator, info, kHook, "m_SpeechManager"))
        return;
    SpeechManager& c = *m_SpeechManager;
    // These flags stay in the channel after the exit, until another text state's exit or some
    // other writer replaces them.
    c.cleanTextAtEnd = cleanTextAtEnd;
    c.hideTextPanelAtEnd = hideTextPanelAtEnd;
    raiseOrReport(c.onSpeechTextStateExit, animator, info, kHook,
                  "m_SpeechManager.onSpeechTextStateExit");
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechTextBehavior, "SpeechTextBehavior") {
    using game::SpeechTextBehavior;
    t.base<engine::StateHook>();
    t.field("m_SpeechManager", &SpeechTextBehavior::m_SpeechManager);
    t.field("SpeechText", &SpeechTextBehavior::SpeechText);
    t.field("SpeechTextLenght", &SpeechTextBehavior::SpeechTextLenght);
    t.field("SpeechTextSugestedSpeed", &SpeechTextBehavior::SpeechTextSugestedSpeed);
    t.field("cleanTextAtEnd", &SpeechTextBehavior::cleanTextAtEnd);
    t.field("hideTextPanelAtEnd", &SpeechTextBehavior::hideTextPanelAtEnd);
    t.field("displayBtnNextSentense", &SpeechTextBehavior::displayBtnNextSentense);
    t.op("CalculHeight", &SpeechTextBehavior::CalculHeight);
}
