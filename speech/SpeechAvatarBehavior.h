#pragma once
// An avatar state of a speech graph: on enter the channel's avatar picture and pose
// become this state's, and onSpeechAvatarStateEnter is raised; on exit
// onSpeechAvatarStateExit.

#include "engine/animation/StateHook.h"
#include "engine/render/Sprite.h"
#include "framework/variables/DenumVariable.h"
#include "speech/SpeechManager.h"

namespace game {

class SpeechAvatarBehavior : public engine::StateHookOf<SpeechAvatarBehavior> {
public:
    SpeechManager* m_SpeechManager = nullptr;
    // Its asset name is the avatar pose's bool parameter.
    DenumVariable* state = nullptr;
    engine::Sprite* avatar = nullptr;

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
    void stateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
};

} // namespace game
