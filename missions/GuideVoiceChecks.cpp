// What `roomquest check` adds for the guide's voice: every text a speech graph types
// has a line in the pack's SpeechVoiceLines (a text with live values at least one line
// of its shape), and every line has a clip. Play would only warn, the first time the
// line is said, and the guide would say it without voice.

#include "engine/animation/AnimatorController.h"
#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/core/AssetDatabase.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "speech/SpeechTextBehavior.h"
#include "speech/SpeechVoice.h"
#include "speech/Utf16.h"

#include <set>
#include <string>
#include <vector>

namespace game {

namespace {

using engine::content::CheckFindings;

std::string label(const engine::Asset& a) {
    return a.id().empty() ? a.name() : a.id();
}

// The raw text's literal parts around its separators.
std::vector<std::string> partsOf(const SpeechTextVariable& text) {
    std::vector<std::u16string> units(1);
    for (char16_t c : utf16::fromUtf8(text.value)) {
        if (c == text.separatorChar)
            units.emplace_back();
        else
            units.back() += c;
    }
    std::vector<std::string> parts;
    for (const std::u16string& u : units)
        parts.push_back(utf16::toUtf8(u));
    return parts;
}

// Whether `line` can be the text with some values spliced in: it starts with the first
// part, ends with the last, and holds the others in order between them.
bool fits(const std::string& line, const std::vector<std::string>& parts) {
    if (line.size() < parts.front().size() || line.compare(0, parts.front().size(), parts.front()))
        return false;
    size_t at = parts.front().size();
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        const size_t found = parts[i].empty() ? at : line.find(parts[i], at);
        if (found == std::string::npos)
            return false;
        at = found + parts[i].size();
    }
    const std::string& last = parts.back();
    return parts.size() == 1 ? line.size() == at
                             : line.size() >= at + last.size() &&
                                   line.compare(line.size() - last.size(), last.size(), last) == 0;
}

void checkVoiceLines(engine::World& world, const std::string&, CheckFindings& found) {
    const std::vector<SpeechVoiceLines*> banks = world.assets().all<SpeechVoiceLines>();
    if (banks.empty())
        return; // a pack without a voice
    for (const SpeechVoiceLines* bank : banks)
        for (size_t i = 0; i < bank->lines.size(); ++i)
            if (!bank->lines[i].clip)
                found.errors.push_back(
                    {engine::content::sourceOfField(*bank, "lines/" + std::to_string(i)),
                     "SpeechVoiceLines '" + label(*bank) + "': the line \"" + bank->lines[i].text +
                         "\" has no clip"});
    std::set<const SpeechTextVariable*> seen;
    for (const engine::AnimatorController* graph : world.assets().all<engine::AnimatorController>())
        for (const auto& state : graph->states)
            for (const auto& hook : state.hooks) {
                const auto* typed = dynamic_cast<const SpeechTextBehavior*>(hook.get());
                const SpeechTextVariable* text = typed ? typed->SpeechText : nullptr;
                // An empty text is written while playing (a debrief): its lines are
                // the texts it is given, which play checks.
                if (!text || text->value.empty() || !seen.insert(text).second)
                    continue;
                const std::vector<std::string> parts = partsOf(*text);
                bool spoken = false;
                for (const SpeechVoiceLines* bank : banks)
                    for (const SpeechVoiceLine& line : bank->lines)
                        spoken = spoken || fits(line.text, parts);
                if (spoken)
                    continue;
                found.errors.push_back(
                    {engine::content::sourceOfField(*text, "value"),
                     "the guide says \"" + text->value + "\" (graph '" + label(*graph) +
                         "', state '" + state.name + "') and SpeechVoiceLines '" +
                         label(*banks.front()) + "' has no line for it" +
                         (parts.size() > 1 ? " (one per text its live values make)" : "") +
                         ": add the line with its clip and run scripts/make-demo-voice"});
            }
}

[[maybe_unused]] const bool registered =
    engine::content::registerPackCheck({.name = "guide's voice", .run = checkVoiceLines});

} // namespace

} // namespace game
