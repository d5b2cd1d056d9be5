/*
 * Turns events of a speech channel into playback on one audio source. Enabling subscribes to the
 * channel and, where set, to the sequencer and the voice switch; disabling removes the same
 * subscriptions and silences the source. Each text entry ends the line being spoken, then passes a
 * series of checks before its clip is found by text and played. Stop is the common way to silence,
 * and it also forgets a pending skip, which fixes the order of steps in Skip and in the text
 * handler.
 */
#include "speech/SpeechVoice.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"
#include "speech/SpeechGlobalManager.h"

namespace game {

namespace {
constexpr const char* kType = "SpeechVoice";

// The result is a view into the caller's characters, so it must not outlive them. For "  Hi \n",
// first is 2 and the last kept index 3, giving length 2. A blank text gives an empty view.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}
} // namespace

// The first match wins, and case and inner spacing count. The returned pointer aims into `lines`,
// so changing that vector can invalidate it.
const SpeechVoiceLine* SpeechVoiceLines::find(std::string_view text) const {
    const std::string_view wanted = trimmed(text);
    for (const SpeechVoiceLine& line : lines)
        if (trimmed(line.text) == wanted)
            return &line;
    return nullptr;
}

void SpeechVoice::onEnable() {
    subscribe(true);
}

void SpeechVoice::onDisable() {
    subscribe(false);
    Stop();
}

// Both directions walk the same pointers, read afresh on each call. The channel, its events and
// the variables must therefore be the same at disable as at enable, or a registration stays behind
// on the old one. Missing wiring is reported only when subscribing.
void SpeechVoice::subscribe(bool on) {
    if (!m_SpeechManager) {
        if (on)
            logWiringError(*this, kType, "m_SpeechManager is unset; the guide does not speak");
        return;
    }
    SpeechManager& c = *m_SpeechManager;
    if (GameEvent* e = c.onSpeechTextStateEnter) {
        if (on)
            e->RegisterDelegate(this, &SpeechVoice::OnSpeechTextStateEnter);
        else
            e->UnRegisterDelegate(this, &SpeechVoice::OnSpeechTextStateEnter);
    } else if (on) {
        logWiringError(*this, kType,
                       "m_SpeechManager.onSpeechTextStateEnter is unset; the guide does not speak");
    }
    // A new speech, or the next step, ends the line being spoken.
    if (SpeechGlobalManager* g = c.m_SpeechGlobalManager) {
        if (g->autoSpeechAnimatorController) {
            if (on)
                g->autoSpeechAnimatorController->onChange.add(this, &SpeechVoice::Stop);
            else
                g->autoSpeechAnimatorController->onChange.removeLast(this, &SpeechVoice::Stop);
        }
        if (GameEvent* e = g->onSpeechStepExit) {
            if (on)
                e->RegisterDelegate(this, &SpeechVoice::Stop);
            else
                e->UnRegisterDelegate(this, &SpeechVoice::Stop);
        }
    }
    if (voiceOn) {
        if (on)
            voiceOn->onChange.add(this, &SpeechVoice::OnVoiceOnChange);
        else
            voiceOn->onChange.removeLast(this, &SpeechVoice::OnVoiceOnChange);
    }
}

bool SpeechVoice::speaking() const {
    const engine::AudioSource* source = voiceSource.get();
    return source && source->isPlaying();
}

// Clearing the skip here means a new speech or a finished step also cancels it.
void SpeechVoice::Stop() {
    skipped_ = nullptr;
    if (engine::AudioSource* source = voiceSource.get())
        source->stop();
}

void SpeechVoice::Skip() {
    Stop();
    // Set after Stop, which would otherwise clear it.
    skipped_ = m_SpeechManager ? m_SpeechManager->speechText : nullptr;
}

// Switching the voice back on does not resume the line; speech returns with the next text entry.
void SpeechVoice::OnVoiceOnChange() {
    if (!enabledByFacilitator())
        Stop();
}

void SpeechVoice::OnSpeechTextStateEnter() {
    // Copied first because Stop clears the member. The skip thus covers a single entry, and the
    // same text is spoken again on a later one.
    const SpeechTextVariable* skipped = skipped_;
    Stop();
    // The skipped text is recognised by its variable, not its characters. The null check comes
    // first, so a skip made with no text mutes nothing.
    if (!enabledByFacilitator() || !m_SpeechManager || !m_SpeechManager->speechText ||
        m_SpeechManager->speechText == skipped)
        return;
    engine::AudioSource* source = voiceSource.get();
    if (!source) {
        logWiringError(*this, kType, "voiceSource is unset; the guide does not speak");
        return;
    }
    if (!voiceLines) {
        logWiringError(*this, kType, "voiceLines is unset; the guide does not speak");
        return;
    }
    const std::string text = m_SpeechManager->speechText->Value();
    // A blank text is silent by intent and gets no missing-line warning.
    if (trimmed(text).empty())
        return;
    const SpeechVoiceLine* line = voiceLines->find(text);
    if (!line || !line->clip) {
        // insert().second is true only for a text not yet in the set, which limits the warning to
        // one per spliced text.
        if (reported_.insert(text).second)
            world().log().warning(engine::cat(
                kType, " '", object().name(), "': no voice for \"", text, "\" in ",
                voiceLines->id().empty() ? voiceLines->name() : voiceLines->id(),
                line ? " (its line has no clip)" : "", "; the line is shown without voice"));
        return;
    }
    source->clip = line->clip;
    source->play();
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechVoiceLine, "SpeechVoiceLine") {
    t.field("text", &game::SpeechVoiceLine::text);
    t.field("clip", &game::SpeechVoiceLine::clip);
    t.field("language", &game::SpeechVoiceLine::language);
}

ROOMQUEST_REGISTER(game::SpeechVoiceLines, "SpeechVoiceLines") {
    t.field("info", &game::SpeechVoiceLines::info);
    t.field("lines", &game::SpeechVoiceLines::lines);
}

ROOMQUEST_REGISTER(game::SpeechVoice, "SpeechVoice") {
    using game::SpeechVoice;
    t.field("m_SpeechManager", &SpeechVoice::m_SpeechManager).required("the guide does not speak");
    t.field("voiceLines", &SpeechVoice::voiceLines).required("the guide does not speak");
    t.field("voiceSource", &SpeechVoice::voiceSource).required("the guide does not speak");
    // Not marked required, unlike the three above, because enabledByFacilitator treats an unset
    // switch as on.
    t.field("voiceOn", &SpeechVoice::voiceOn);
    t.op("OnSpeechTextStateEnter", &SpeechVoice::OnSpeechTextStateEnter);
    t.op("Stop", &SpeechVoice::Stop);
    t.op("Skip", &SpeechVoice::Skip);
    t.op("OnVoiceOnChange", &SpeechVoice::OnVoiceOnChange);
}
