#pragma once
// Starts an automatic speech when a counter reaches a value: on every change of
// `trackerCount`, each interaction whose triggerValue equals the count, in list order,
// logs "Game Trigger Speech" and writes its graph into the sequencer's
// autoSpeechAnimatorController (so the last match is the one that plays).

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"
#include "framework/variables/IntVariable.h"
#include "speech/SpeechGlobalManager.h"

#include <vector>

namespace game {

struct Interaction {
    int triggerValue = 0;
    engine::AnimatorController* animatorController = nullptr;
};

class SpeechGameInteraction : public engine::Component {
public:
    IntVariable* trackerCount = nullptr;
    SpeechGlobalManager* m_speechGlobalManager = nullptr;
    std::vector<Interaction> interactionList;

    void CheckInterations();

    void onEnable() override;
    void onDisable() override;
};

} // namespace game
