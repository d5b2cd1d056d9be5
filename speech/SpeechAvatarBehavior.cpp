/*
 * Carries the picture and pose of an avatar state from a speech graph into the shared
 * SpeechManager channel. Entering writes both values and then raises the enter event; leaving
 * raises the exit event and writes nothing. SpeechController registers for both events and reads
 * the values back from the channel.
 */
#include "speech/SpeechAvatarBehavior.h"

#include "engine/content/Registry.h"
#include "speech/SpeechHooks.h"

namespace game {

namespace {
constexpr const char* kHook = "SpeechAvatarBehavior";
}

void SpeechAvatarBehavior::stateEnter(engine::Animator& animator,
                                      const engine::AnimatorStateInfo& info, int) {
    if (!wiredOrReport(m_SpeechManager, animator, info, kHook, "m_SpeechManager"))
        return;
    // Both fields must be in place before the event is raised, since SpeechController's handler
    // reads them from the channel. A null picture or state is written too and replaces the earlier
    // one.
    m_SpeechManager->avatarSprite = avatar;
    m_SpeechManager->avatarState = state;
    raiseOrReport(m_SpeechManager->onSpeechAvatarStateEnter, animator, info, kHook,
                  "m_SpeechManager.onSpeechAvatarStateEnter");
}

void SpeechAvatarBehavior::stateExit(engine::Animator& animator,
                                     const engine::AnimatorStateInfo& info, int) {
    if (wiredOrReport(m_SpeechManager, animator, info, kHook, "m_SpeechManager"))
        raiseOrReport(m_SpeechManager->onSpeechAvatarStateExit, animator, info, kHook,
                      "m_SpeechManager.onSpeechAvatarStateExit");
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechAvatarBehavior, "SpeechAvatarBehavior") {
    using game::SpeechAvatarBehavior;
    t.base<engine::StateHook>();
    t.field("m_SpeechManager", &SpeechAvatarBehavior::m_SpeechManager);
    t.field("state", &SpeechAvatarBehavior::state);
    t.field("avatar", &SpeechAvatarBehavior::avatar);
}
