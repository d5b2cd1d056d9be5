#pragma once
// Plays the sequencer's choices on the speech animator: the next or previous step
// graph, and every automatic speech as soon as it is written (also the same graph
// again). It skips the current state to its end and fires the "NextState" trigger.
// While enabled it follows the sequencer's onSpeechStepExit (next step) and the change
// list of its autoSpeechAnimatorController.

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "framework/animator/AnimatorExtend.h"
#include "speech/SpeechGlobalManager.h"

namespace game {

class SpeechGlobalController : public engine::Component {
public:
    SpeechGlobalManager* m_speechGlobalManager = nullptr;
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<AnimatorExtend> myAnimatorExtend;
    float maxNormalizedTime = 0.99999f;
    float minNormalizedTime = 0.01f;

    // The animator is given the automatic speech (none: it plays nothing).
    void OnAutoSpeechChange();
    // The sequencer's next / previous step, given to the animator from its entry state.
    void NextSpeech();
    void PreviousSpeech();
    // Within (minNormalizedTime, maxNormalizedTime), replays the current state from
    // maxNormalizedTime: a text state jumps to the end of its typing.
    void SkipSpeechState();
    // Sets the trigger "NextState".
    void NextState();

    void onEnable() override;
    void onDisable() override;

private:
    engine::Animator* animator(const char* op);
    void play(engine::AnimatorController* graph, const char* op);
};

} // namespace game
