#pragma once
// A speech panel: follows one speech channel and shows what its hooks say. The text
// types out with the channel's progress (in 16-bit units of the spliced text), the
// next-sentence object appears once the progress reaches 0.9 when the text allows it,
// the text panel shows with each text and cleans or hides at its end as asked, and
// the avatar picture and pose follow the avatar states. Setting an automatic speech
// clears the pose.

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "speech/SpeechManager.h"

namespace game {

class SpeechController : public engine::Component {
public:
    SpeechManager* m_SpeechManager = nullptr;
    // The panel's animator, holding the avatar pose bools.
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::Text> txt_Text;
    engine::Ref<engine::Image> img_Avatar;
    // May be left empty.
    engine::Ref<engine::Image> img_textPanel;
    engine::Ref<engine::SceneObject> obj_nextSentense;

    void OnSpeechStateEnter();
    void OnSpeechStateExit();
    void OnSpeechTextStateEnter();
    void OnSpeechTextStateExit();
    void OnSpeechAvatarStateEnter();
    void OnSpeechAvatarStateExit();
    // txt_Text := the first floor(p × length) units of the spliced text, p the progress
    // clamped to [0, 1].
    void UpdateSpeechChar();
    // Shows obj_nextSentense when allowed and the progress, widened to double, is at
    // least 0.9. Nothing here hides it.
    void CheckToDisplayBtnNextSentense();

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void subscribe(bool on);
    void setNextSentence(bool shown);
};

} // namespace game
