#pragma once
// Types a fixed UI text out character by character, then starts the next typewriter of
// a chain. On enable the label's text is taken as the full text and the label emptied;
// on disable the full text is shown again (and typing stops). Typing runs onStart,
// shows one more character every timeBetweenChars seconds of game time (the first at
// once), then runs onEnd, starts nextText and marks itself done. With doOnce, a done
// typewriter neither takes its text again nor types.
//
// Texts are UTF-8; a character is a code point, shown whole. Timing counts 16-bit
// units as the text's authors count them: a character beyond U+FFFF waits twice, so a
// text of n units takes at least n x timeBetweenChars whatever its characters.

#include "engine/events/CallbackList.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace game {

class UITextTypeWriter : public engine::Component {
public:
    float timeBetweenChars = 0.02f;
    bool doOnce = false;
    bool done = false;
    bool startOnEnable = false;
    engine::Ref<engine::Text> txt_text;
    std::string defaultText;
    engine::Ref<UITextTypeWriter> nextText;
    engine::CallbackList<> onStart, onEnd;

    // Starts the typing routine unless doOnce and done are both true.
    void StartTyping();
    // done := false, then InitDefaulText.
    void Init();
    // Takes the label's text as the full text and empties the label.
    void InitDefaulText();

    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine typing();
    void show(std::string text);
    // What this typewriter last wrote into the label, while the label holds its typing.
    std::optional<std::string> written_;
};

} // namespace game
