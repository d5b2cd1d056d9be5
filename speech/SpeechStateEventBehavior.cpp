/*
 * Passes the start and end of an animator state on to the matching events of a speech channel.
 * Both directions test the channel before the event, because the event pointer is read out of the
 * channel. If either is unset, a wiring error names the field and nothing is raised, while the
 * animator state itself carries on.
 */
#include "speech/SpeechStateEventBehavior.h"

#include "engine/content/Registry.h"
#include "speech/SpeechHooks.h"

namespace game {

namespace {
constexpr const char* kHook = "SpeechStateEventBehavior";
}

void SpeechStateEventBehavior::stateEnter(engine::Animator& animator,
                                          const engine::AnimatorStateInfo& info, int) {
    if (wiredOrReport(m_SpeechManager, animator, info, kHook, "m_SpeechManager"))
        raiseOrReport(m_SpeechManager->onSpeechStateEnter, animator, info, kHook,
                      "m_SpeechManager.onSpeechStateEnter");
}

void SpeechStateEventBehavior::stateExit(engine::Animator& animator,
                                         const engine::AnimatorStateInfo& info, int) {
    if (wiredOrReport(m_SpeechManager, animator, info, kHook, "m_SpeechManager"))
        raiseOrReport(m_SpeechManager->onSpeechStateExit, animator, info, kHook,
                      "m_SpeechManager.onSpeechStateExit");
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechStateEventBehavior, "SpeechStateEventBehavior") {
    t.base<engine::StateHook>();
    t.field("m_SpeechManager", &game::SpeechStateEventBehavior::m_SpeechManager);
}
