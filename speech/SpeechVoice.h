#pragma once
// The guide's voice: each line a speech channel types is also spoken, from a clip of
// the pack chosen by the line's text.
//
// `SpeechVoiceLines` (asset) lists the lines the guide can say, each with its clip and
// the language it is spoken in; a line with live values is listed once per text it can
// become ("Mission suivante : rendez-vous en Datacenter."). scripts/make-demo-voice
// makes the clips from this list.
//
// `SpeechVoice` (component, beside an AudioSource) follows one channel: when a text
// state begins, the spliced text is looked up and its clip plays on `voiceSource` from
// the start, replacing the line spoken before. The voice stops when a new automatic
// speech starts or the step ends, on `Skip` (the skip button's wiring: the typing jumps
// to its end, which enters the text state again, and that line stays silent), on
// `Stop`, when `voiceOn` goes false, and when the component is disabled. A text with no
// line is said once in the log, as a warning naming the list; the text is still shown.

#include "engine/media/AudioSource.h"
#include "engine/scene/Component.h"
#include "framework/variables/BoolVariable.h"
#include "speech/SpeechManager.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {

struct SpeechVoiceLine {
    // The text as the panel shows it, live values spliced in.
    std::string text;
    engine::AudioClip* clip = nullptr;
    // The voice's language ("fr", "en"): the clip's maker speaks the text in it.
    std::string language = "fr";
};

class SpeechVoiceLines : public engine::Asset {
public:
    // A note for the author; the program does not read it.
    std::string info;
    std::vector<SpeechVoiceLine> lines;

    // The line whose text equals `text` once both are trimmed of spaces at the ends;
    // null when none.
    const SpeechVoiceLine* find(std::string_view text) const;
};

class SpeechVoice : public engine::Component {
public:
    SpeechManager* m_SpeechManager = nullptr;
    SpeechVoiceLines* voiceLines = nullptr;
    engine::Ref<engine::AudioSource> voiceSource;
    // The facilitator's switch; unset means the voice is on.
    BoolVariable* voiceOn = nullptr;

    // Speaks the channel's current text (the listener of its onSpeechTextStateEnter).
    void OnSpeechTextStateEnter();
    void Stop();
    // Stops the line being spoken; the same text entered again at once stays silent.
    void Skip();
    // Stops the voice when it was switched off.
    void OnVoiceOnChange();

    bool speaking() const;

    void onEnable() override;
    void onDisable() override;

private:
    void subscribe(bool on);
    bool enabledByFacilitator() const { return !voiceOn || voiceOn->Value(); }

    std::set<std::string> reported_;              // texts already said to have no line
    const SpeechTextVariable* skipped_ = nullptr; // the text skipped, until another enters
};

} // namespace game
