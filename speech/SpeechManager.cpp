/*
 * Clears the spoken content of a speech channel when its asset is enabled, and registers the
 * channel's fields by name.
 */
#include "speech/SpeechManager.h"

#include "engine/content/Registry.h"
#include "speech/SpeechGlobalManager.h"

namespace game {

void SpeechManager::onEnable() {
    // Only the text, picture and pose are dropped. The flags, the progress variable and the events
    // keep their values, so the wiring to other assets survives. Whatever these three held before
    // the call is lost, including a value set through the fields registered below.
    speechText = nullptr;
    avatarSprite = nullptr;
    avatarState = nullptr;
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechManager, "SpeechManager") {
    using game::SpeechManager;
    t.field("m_SpeechGlobalManager", &SpeechManager::m_SpeechGlobalManager);
    t.field("speechText", &SpeechManager::speechText);
    t.field("speechTextNormalizedTime", &SpeechManager::speechTextNormalizedTime);
    t.field("cleanTextAtEnd", &SpeechManager::cleanTextAtEnd);
    t.field("hideTextPanelAtEnd", &SpeechManager::hideTextPanelAtEnd);
    t.field("displayBtnNextSentense", &SpeechManager::displayBtnNextSentense);
    t.field("avatarSprite", &SpeechManager::avatarSprite);
    t.field("avatarState", &SpeechManager::avatarState);
    t.field("onSpeechStateEnter", &SpeechManager::onSpeechStateEnter);
    t.field("onSpeechStateExit", &SpeechManager::onSpeechStateExit);
    t.field("onSpeechTextStateEnter", &SpeechManager::onSpeechTextStateEnter);
    t.field("onSpeechTextStateExit", &SpeechManager::onSpeechTextStateExit);
    t.field("onSpeechAvatarStateEnter", &SpeechManager::onSpeechAvatarStateEnter);
    t.field("onSpeechAvatarStateExit", &SpeechManager::onSpeechAvatarStateExit);
}
