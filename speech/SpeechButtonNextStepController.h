#pragma once
// The next-step button: hidden and not usable at first; when a speech state asks for
// it (the sequencer's onButtonNextStepWait) it shows the sequencer's text and
// picture and sets the trigger named after the sequencer's state on its animator,
// whose graph decides when the button becomes usable.

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "speech/SpeechGlobalManager.h"

namespace game {

class SpeechButtonNextStepController : public engine::Component {
public:
    SpeechGlobalManager* m_speechGlobalManager = nullptr;
    engine::Ref<engine::Image> myImage;
    engine::Ref<engine::Text> myText;
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::Button> myButton;

    void UpdateButton();

    void start() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace game
