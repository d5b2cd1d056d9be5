/*
 * Hands a request for the next-step button from a speech graph to the shared SpeechGlobalManager.
 * The state copies its text, picture and trigger state there and then raises onButtonNextStepWait,
 * which carries no data itself. SpeechButtonNextStepController answers that event by reading the
 * three values from the manager.
 */
#include "speech/SpeechButtonNextStateBehaviour.h"

#include "engine/content/Registry.h"
#include "speech/SpeechHooks.h"

namespace game {

void SpeechButtonNextStateBehaviour::stateEnter(engine::Animator& animator,
                                                const engine::AnimatorStateInfo& info, int) {
    constexpr const char* hook = "SpeechButtonNextStateBehaviour";
    if (!wiredOrReport(m_SpeechGlobalManager, animator, info, hook, "m_SpeechGlobalManager"))
        return;
    SpeechGlobalManager& g = *m_SpeechGlobalManager;
    // All three values are replaced together before the event, so the button never mixes them with
    // those of an earlier request. Empty or null values are copied as well.
    g.speechButtonNextStepText = speechButtonNextStepText;
    g.speechButtonNextStepImage = speechButtonNextStepImage;
    g.speechButtonNextStepState = speechButtonNextStepState;
    raiseOrReport(g.onButtonNextStepWait, animator, info, hook,
                  "m_SpeechGlobalManager.onButtonNextStepWait");
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechButtonNextStateBehaviour, "SpeechButtonNextStateBehaviour") {
    using game::SpeechButtonNextStateBehaviour;
    t.base<engine::StateHook>();
    t.field("m_SpeechGlobalManager", &SpeechButtonNextStateBehaviour::m_SpeechGlobalManager);
    t.field("speechButtonNextStepText", &SpeechButtonNextStateBehaviour::speechButtonNextStepText);
    t.field("speechButtonNextStepImage",
            &SpeechButtonNextStateBehaviour::speechButtonNextStepImage);
    t.field("speechButtonNextStepState",
            &SpeechButtonNextStateBehaviour::speechButtonNextStepState);
}
