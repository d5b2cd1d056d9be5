#pragma once
// A speech channel: what the state hooks of the running speech graph tell one speech
// panel (the text and its typing progress, the avatar picture and pose, the wishes
// for the end of the text) and the events of its states beginning and ending.

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/FloatVariable.h"
#include "speech/SpeechTextVariable.h"

namespace game {

class SpeechGlobalManager;

class SpeechManager : public engine::Asset {
public:
    SpeechGlobalManager* m_SpeechGlobalManager = nullptr;
    SpeechTextVariable* speechText = nullptr;
    // The running text state's normalized time: 0 at its start, 1 after one
    // play-through, growing past 1 while the state lasts.
    FloatVariable* speechTextNormalizedTime = nullptr;
    bool cleanTextAtEnd = false;
    bool hideTextPanelAtEnd = false;
    bool displayBtnNextSentense = false;
    engine::Sprite* avatarSprite = nullptr;
    // Its asset name is the bool parameter set on the panel's animator.
    DenumVariable* avatarState = nullptr;
    GameEvent* onSpeechStateEnter = nullptr;
    GameEvent* onSpeechStateExit = nullptr;
    GameEvent* onSpeechTextStateEnter = nullptr;
    GameEvent* onSpeechTextStateExit = nullptr;
    GameEvent* onSpeechAvatarStateEnter = nullptr;
    GameEvent* onSpeechAvatarStateExit = nullptr;

    // speechText, avatarSprite and avatarState start empty.
    void onEnable() override;

    // The channel's name in messages.
    std::string label() const { return id().empty() ? name() : id(); }
};

} // namespace game
