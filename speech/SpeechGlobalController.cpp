/*
 * Gives the speech animator one graph at a time. Step graphs come from the sequencer's
 * currentSpeechStep and automatic ones from its autoSpeechAnimatorController, and both kinds pass
 * through play, which swaps the graph. Nothing is queued: a new request replaces the graph that is
 * running. When a graph's exit state raises onSpeechStepExit, control returns to NextSpeech, and
 * so the steps chain.
 */
#include "speech/SpeechGlobalController.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void SpeechGlobalController::onEnable() {
    // Comes before the sequencer check, so the animator gets its trace label even when this
    // component then follows nothing.
    if (myAnimator)
        myAnimator->traceAs = "speech";
    if (!m_speechGlobalManager) {
        logWiringError(*this, "SpeechGlobalController",
                       "m_speechGlobalManager is unset; it follows no speech");
        return;
    }
    // The two subscriptions are independent: with one reference unset, the other kind of speech
    // still plays.
    if (GameEvent* e = m_speechGlobalManager->onSpeechStepExit)
        e->RegisterDelegate(this, &SpeechGlobalController::NextSpeech);
    else
        logWiringError(*this, "SpeechGlobalController",
                       "m_speechGlobalManager.onSpeechStepExit is unset; steps do not hand over");
    if (auto* v = m_speechGlobalManager->autoSpeechAnimatorController)
        v->onChange.add(this, &SpeechGlobalController::OnAutoSpeechChange);
    else
        logWiringError(*this, "SpeechGlobalController",
                       "m_speechGlobalManager.autoSpeechAnimatorController is unset; automatic "
                       "speeches do not play");
}

void SpeechGlobalController::onDisable() {
    if (!m_speechGlobalManager)
        return;
    if (GameEvent* e = m_speechGlobalManager->onSpeechStepExit)
        e->UnRegisterDelegate(this, &SpeechGlobalController::NextSpeech);
    if (auto* v = m_speechGlobalManager->autoSpeechAnimatorController)
        v->onChange.removeLast(this, &SpeechGlobalController::OnAutoSpeechChange);
}

// Shared null check: the error line names the skipped operation, and the caller must stop when
// null comes back.
engine::Animator* SpeechGlobalController::animator(const char* op) {
    if (!myAnimator)
        logWiringError(*this, "SpeechGlobalController",
                       std::string("myAnimator is unset; ") + op + " skipped");
    return myAnimator.get();
}

void SpeechGlobalController::play(engine::AnimatorController* graph, const char* op) {
    engine::Animator* a = animator(op);
    if (!a)
        return;
    engine::Log& log = world().log();
    // The messages are built only while tracing. This has to come before setController, because
    // the "ends" line needs the outgoing graph and whether it was still playing. A step change
    // then traces as "'a' ends" followed by "'b' starts (NextSpeech)".
    if (log.tracing()) {
        a->traceAs = "speech";
        if (a->runtimeController() && a->isPlaying())
            log.trace("speech", "'" + a->runtimeController()->id() + "' ends");
        log.trace("speech", (graph ? "'" + graph->id() + "' starts" : std::string("no graph")) +
                                " (" + op + ")");
    }
    // A null graph is passed on too, which leaves the animator with nothing to play.
    a->setController(graph);
}

void SpeechGlobalController::OnAutoSpeechChange() {
    if (!m_speechGlobalManager || !m_speechGlobalManager->autoSpeechAnimatorController)
        return;
    play(m_speechGlobalManager->autoSpeechAnimatorController->Value(), "OnAutoSpeechChange");
}

void SpeechGlobalController::NextSpeech() {
    if (!m_speechGlobalManager) {
        logWiringError(*this, "SpeechGlobalController",
                       "m_speechGlobalManager is unset; NextSpeech skipped");
        return;
    }
    // The sequencer has to move first; reading currentSpeechStep before this call would play the
    // old step again.
    m_speechGlobalManager->NextSpeech();
    play(m_speechGlobalManager->currentSpeechStep, "NextSpeech");
}

void SpeechGlobalController::PreviousSpeech() {
    if (!m_speechGlobalManager) {
        logWiringError(*this, "SpeechGlobalController",
                       "m_speechGlobalManager is unset; PreviousSpeech skipped");
        return;
    }
    m_speechGlobalManager->PreviousSpeech();
    // Played without comparing it to the step before, so the animator is given a graph even if the
    // sequencer did not move.
    play(m_speechGlobalManager->currentSpeechStep, "PreviousSpeech");
}

void SpeechGlobalController::SkipSpeechState() {
    engine::Animator* a = animator("SkipSpeechState");
    if (!a)
        return;
    const float t = a->currentStateInfo(0).normalizedTime;
    // Both bounds are excluded. With the defaults, 0.5 jumps to 0.99999, while 0.005 (just
    // entered) and 1.2 (already past the end) are ignored. A second call right after a skip finds
    // the time at the upper bound and does nothing.
    if (t <= minNormalizedTime || t >= maxNormalizedTime)
        return;
    // Tested after the range, so the error line appears only when there was something to skip.
    if (!myAnimatorExtend) {
        logWiringError(*this, "SpeechGlobalController",
                       "myAnimatorExtend is unset; SkipSpeechState skipped");
        return;
    }
    myAnimatorExtend->SetActualStateTime(maxNormalizedTime);
}

// Needs no sequencer: the running graph's own transitions decide where the trigger leads.
void SpeechGlobalController::NextState() {
    if (engine::Animator* a = animator("NextState"))
        a->setTrigger("NextState");
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechGlobalController, "SpeechGlobalController") {
    using game::SpeechGlobalController;
    t.field("m_speechGlobalManager", &SpeechGlobalController::m_speechGlobalManager)
        .required("the guide follows no speech");
    t.field("myAnimator", &SpeechGlobalController::myAnimator)
        .required("no speech graph plays: the guide says nothing");
    t.field("myAnimatorExtend", &SpeechGlobalController::myAnimatorExtend)
        .required("SkipSpeechState skips nothing");
    // minNormalizedTime must stay below maxNormalizedTime; otherwise no time lies between them and
    // SkipSpeechState never skips.
    t.field("maxNormalizedTime", &SpeechGlobalController::maxNormalizedTime);
    t.field("minNormalizedTime", &SpeechGlobalController::minNormalizedTime);
    t.op("OnAutoSpeechChange", &SpeechGlobalController::OnAutoSpeechChange);
    t.op("NextSpeech", &SpeechGlobalController::NextSpeech);
    t.op("PreviousSpeech", &SpeechGlobalController::PreviousSpeech);
    t.op("SkipSpeechState", &SpeechGlobalController::SkipSpeechState);
    t.op("NextState", &SpeechGlobalController::NextState);
}
