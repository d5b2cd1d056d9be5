/*
 * Moves one pointer, currentSpeechStep, along SpeechStepList; choosing a step here does not play
 * it. Each stepping method first passes checkList, which also keeps the modulo by the list size
 * from dividing by zero, then finds its place with currentIndex. ShowAITargetInfoSpeech leaves the
 * current step alone and hands a separate graph to a shared variable.
 */
#include "speech/SpeechGlobalManager.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

// The step is cleared before the list is checked, so an empty list leaves null and not a step from
// an earlier run.
void SpeechGlobalManager::onEnable() {
    speechButtonNextStepText.clear();
    speechButtonNextStepImage = nullptr;
    speechButtonNextStepState = nullptr;
    currentSpeechStep = nullptr;
    if (checkList("choosing the first step"))
        currentSpeechStep = SpeechStepList.front();
}

// `op` completes the logged message. The report is repeated on every failing call.
bool SpeechGlobalManager::checkList(const char* op) {
    if (!SpeechStepList.empty())
        return true;
    logWiringError(
        world(), "SpeechGlobalManager", id().empty() ? name() : id(),
        std::string("SpeechStepList is empty (give it at least one graph: a quiet one-state "
                    "graph will do); ") +
            op + " skipped");
    return false;
}

// Compares pointers and returns the first match, so a graph listed twice is always found at its
// first place.
int SpeechGlobalManager::currentIndex() const {
    for (size_t i = 0; i < SpeechStepList.size(); ++i)
        if (SpeechStepList[i] == currentSpeechStep)
            return static_cast<int>(i);
    return -1;
}

void SpeechGlobalManager::NextSpeech() {
    if (!checkList("NextSpeech"))
        return;
    const int n = static_cast<int>(SpeechStepList.size());
    // With 3 steps, index 2 gives 3 % 3 = 0, and an unlisted step (-1) gives 0, the first.
    currentSpeechStep = SpeechStepList[static_cast<size_t>((currentIndex() + 1) % n)];
}

void SpeechGlobalManager::PreviousSpeech() {
    if (!checkList("PreviousSpeech"))
        return;
    const int n = static_cast<int>(SpeechStepList.size());
    // C++ % keeps the sign of the dividend, hence the added n: with 3 steps, index 0 gives -1,
    // then 2, the last. An unlisted step gives -2, then 1.
    const int i = ((currentIndex() - 1) % n + n) % n;
    currentSpeechStep = SpeechStepList[static_cast<size_t>(i)];
}

void SpeechGlobalManager::ShowAITargetInfoSpeech() {
    if (!autoSpeechAnimatorController) {
        logWiringError(world(), "SpeechGlobalManager", id().empty() ? name() : id(),
                       "autoSpeechAnimatorController is unset; ShowAITargetInfoSpeech skipped");
        return;
    }
    autoSpeechAnimatorController->SetValue(currentAITargetInfoAnimatorController);
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechGlobalManager, "SpeechGlobalManager") {
    using game::SpeechGlobalManager;
    t.field("SpeechStepList", &SpeechGlobalManager::SpeechStepList);
    t.field("currentSpeechStep", &SpeechGlobalManager::currentSpeechStep);
    t.field("currentAITargetInfoAnimatorController",
            &SpeechGlobalManager::currentAITargetInfoAnimatorController);
    t.field("speechButtonNextStepText", &SpeechGlobalManager::speechButtonNextStepText);
    t.field("speechButtonNextStepImage", &SpeechGlobalManager::speechButtonNextStepImage);
    t.field("speechButtonNextStepState", &SpeechGlobalManager::speechButtonNextStepState);
    t.field("autoSpeechAnimatorController", &SpeechGlobalManager::autoSpeechAnimatorController)
        .required("automatic speeches do not play");
    t.field("onSpeechStepExit", &SpeechGlobalManager::onSpeechStepExit);
    t.field("onButtonNextStepWait", &SpeechGlobalManager::onButtonNextStepWait);
    t.op("NextSpeech", &SpeechGlobalManager::NextSpeech);
    t.op("PreviousSpeech", &SpeechGlobalManager::PreviousSpeech);
    t.op("ShowAITargetInfoSpeech", &SpeechGlobalManager::ShowAITargetInfoSpeech);
}
