/*
 * Answers a speech graph's request for the next-step button. Between onEnable and onDisable it
 * listens to the sequencer's event, and UpdateButton then reads text, picture and trigger name
 * straight from the sequencer. Those fields must therefore be written before the event is raised.
 * A missing widget costs its own part of the display and an error line, while the other parts
 * still update.
 */
#include "speech/SpeechButtonNextStepController.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

namespace {
constexpr const char* kType = "SpeechButtonNextStepController";
}

void SpeechButtonNextStepController::start() {
    // An empty reference passes silently here; a missing myImage is first reported when
    // UpdateButton needs it.
    if (engine::Button* b = myButton.get())
        b->setInteractable(false);
    if (engine::Image* i = myImage.get())
        i->setEnabled(false);
}

void SpeechButtonNextStepController::onEnable() {
    if (m_speechGlobalManager && m_speechGlobalManager->onButtonNextStepWait)
        m_speechGlobalManager->onButtonNextStepWait->RegisterDelegate(
            this, &SpeechButtonNextStepController::UpdateButton);
    else
        logWiringError(
            *this, kType,
            "m_speechGlobalManager.onButtonNextStepWait is unset; the button never shows");
}

// Tests the same chain as onEnable but stays quiet, since the missing event was already reported
// there.
void SpeechButtonNextStepController::onDisable() {
    if (m_speechGlobalManager && m_speechGlobalManager->onButtonNextStepWait)
        m_speechGlobalManager->onButtonNextStepWait->UnRegisterDelegate(
            this, &SpeechButtonNextStepController::UpdateButton);
}

void SpeechButtonNextStepController::UpdateButton() {
    if (!m_speechGlobalManager)
        return;
    SpeechGlobalManager& g = *m_speechGlobalManager;
    engine::Image* image = myImage.get();
    if (image)
        image->setEnabled(true);
    else
        logWiringError(*this, kType, "myImage is unset; the button picture is not shown");
    if (engine::Text* t = myText.get())
        t->text = g.speechButtonNextStepText;
    else
        logWiringError(*this, kType, "myText is unset; the button text is not shown");
    // The state is tested before the animator, so at most one error line is written for the
    // trigger. The asset's name is the trigger: a state named "Show" sets "Show".
    if (!g.speechButtonNextStepState)
        logWiringError(*this, kType,
                       "m_speechGlobalManager.speechButtonNextStepState is unset; no trigger set");
    else if (engine::Animator* a = myAnimator.get())
        a->setTrigger(g.speechButtonNextStepState->name());
    else
        logWiringError(*this, kType, "myAnimator is unset; no trigger set");
    // Assigned even when null, so a request without a picture does not keep showing the previous
    // one's.
    if (image)
        image->sprite = g.speechButtonNextStepImage;
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechButtonNextStepController, "SpeechButtonNextStepController") {
    using game::SpeechButtonNextStepController;
    t.field("m_speechGlobalManager", &SpeechButtonNextStepController::m_speechGlobalManager);
    t.field("myImage", &SpeechButtonNextStepController::myImage)
        .required("the button picture is not shown");
    t.field("myText", &SpeechButtonNextStepController::myText)
        .required("the button text is not shown");
    t.field("myAnimator", &SpeechButtonNextStepController::myAnimator)
        .required("the button moves the guide's speech on by no trigger");
    // Not marked required: start skips an empty myButton and no other method here uses it.
    t.field("myButton", &SpeechButtonNextStepController::myButton);
    t.op("UpdateButton", &SpeechButtonNextStepController::UpdateButton);
}
