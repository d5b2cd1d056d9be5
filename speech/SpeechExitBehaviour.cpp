/*
 * Signals the end of a speech step when its graph enters this state. The event goes through the
 * shared SpeechGlobalManager to SpeechGlobalController, whose NextSpeech picks the following step
 * and gives it to the animator.
 */
#include "speech/SpeechExitBehaviour.h"

#include "engine/content/Registry.h"
#include "speech/SpeechHooks.h"

namespace game {

void SpeechExitBehaviour::stateEnter(engine::Animator& animator,
                                     const engine::AnimatorStateInfo& info, int) {
    constexpr const char* hook = "SpeechExitBehaviour";
    if (wiredOrReport(m_SpeechGlobalManager, animator, info, hook, "m_SpeechGlobalManager"))
        raiseOrReport(m_SpeechGlobalManager->onSpeechStepExit, animator, info, hook,
                      "m_SpeechGlobalManager.onSpeechStepExit");
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechExitBehaviour, "SpeechExitBehaviour") {
    t.base<engine::StateHook>();
    t.field("m_SpeechGlobalManager", &game::SpeechExitBehaviour::m_SpeechGlobalManager);
}
