/*
 * Starts speeches from a counter's changes. While the component is enabled, CheckInterations
 * compares the new count with the list and writes matching graphs into the sequencer's variable,
 * leaving the playing to that variable's listeners. Enabling does not itself check the count, so a
 * value reached earlier starts nothing.
 */
#include "speech/SpeechGameInteraction.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void SpeechGameInteraction::onEnable() {
    if (trackerCount)
        trackerCount->onChange.add(this, &SpeechGameInteraction::CheckInterations);
    else
        logWiringError(*this, "SpeechGameInteraction", "trackerCount is unset; no speech starts");
}

void SpeechGameInteraction::onDisable() {
    if (trackerCount)
        trackerCount->onChange.removeLast(this, &SpeechGameInteraction::CheckInterations);
}

void SpeechGameInteraction::CheckInterations() {
    if (!trackerCount)
        return;
    // Read once, so the whole list is compared with the same count even if a listener of the write
    // below changes the counter.
    const int count = trackerCount->Value();
    for (const Interaction& i : interactionList) {
        // Equality, not a threshold: a counter jumping from 2 to 4 passes over a triggerValue of
        // 3.
        if (i.triggerValue != count)
            continue;
        world().log().info("Game Trigger Speech");
        if (!m_speechGlobalManager || !m_speechGlobalManager->autoSpeechAnimatorController) {
            logWiringError(*this, "SpeechGameInteraction",
                           "m_speechGlobalManager.autoSpeechAnimatorController is unset; the "
                           "speech does not start");
            continue;
        }
        // A match without a graph writes null.
        m_speechGlobalManager->autoSpeechAnimatorController->SetValue(i.animatorController);
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::Interaction, "Interaction") {
    // Left at its default of 0, an interaction matches when the counter changes to 0.
    t.field("triggerValue", &game::Interaction::triggerValue);
    t.field("animatorController", &game::Interaction::animatorController);
}

ROOMQUEST_REGISTER(game::SpeechGameInteraction, "SpeechGameInteraction") {
    using game::SpeechGameInteraction;
    t.field("trackerCount", &SpeechGameInteraction::trackerCount)
        .required("no speech starts when targets are seen");
    t.field("m_speechGlobalManager", &SpeechGameInteraction::m_speechGlobalManager);
    t.field("interactionList", &SpeechGameInteraction::interactionList);
    t.op("CheckInterations", &SpeechGameInteraction::CheckInterations);
}
