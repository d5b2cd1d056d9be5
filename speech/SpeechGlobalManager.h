#pragma once
// The speech sequencer: the ordered step graphs the guide walks through, the step
// chosen last, the next-step button's look, and the automatic speech variable that
// starts a graph at once when written.

#include "engine/animation/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/AnimatorControllerVariable.h"
#include "framework/variables/DenumVariable.h"

#include <string>
#include <vector>

namespace game {

class SpeechGlobalManager : public engine::Asset {
public:
    // At least one graph.
    std::vector<engine::AnimatorController*> SpeechStepList;
    engine::AnimatorController* currentSpeechStep = nullptr;
    engine::AnimatorController* currentAITargetInfoAnimatorController = nullptr;
    std::string speechButtonNextStepText;
    engine::Sprite* speechButtonNextStepImage = nullptr;
    // Its asset name is the trigger set on the next-step button's animator.
    DenumVariable* speechButtonNextStepState = nullptr;
    AnimatorControllerVariable* autoSpeechAnimatorController = nullptr;
    GameEvent* onSpeechStepExit = nullptr;
    GameEvent* onButtonNextStepWait = nullptr;

    // The step after / before currentSpeechStep in the list, wrapping around; a step
    // not in the list counts as index -1. They do not touch the animator.
    void NextSpeech();
    void PreviousSpeech();
    // autoSpeechAnimatorController := currentAITargetInfoAnimatorController.
    void ShowAITargetInfoSpeech();

    // The first step; the button's text, picture and state emptied. An empty step
    // list is an authoring error: reported, and no step is chosen.
    void onEnable() override;

private:
    int currentIndex() const;
    bool checkList(const char* op);
};

} // namespace game
