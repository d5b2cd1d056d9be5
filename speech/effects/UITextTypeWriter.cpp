/*
 * Empties a label and types its text back in with a routine that waits between characters.
 * InitDefaulText must have stored the full text before StartTyping, which is the order onEnable
 * keeps. Text typed by this class goes through show, whose record in written_ lets a later
 * InitDefaulText tell a half-typed label from new text.
 */
#include "speech/effects/UITextTypeWriter.h"

#include "engine/content/Registry.h"
#include "engine/culture/Utf8.h"
#include "engine/scene/World.h"

#include <cmath>

namespace game {

void UITextTypeWriter::show(std::string text) {
    written_ = text;
    if (txt_text)
        txt_text->text = std::move(text);
}

void UITextTypeWriter::InitDefaulText() {
    if ((doOnce && done) || !txt_text)
        return;
    // A label that still shows this typewriter's own typing (Init during typing, or
    // after it ended) holds no new full text: taking it would lose the rest.
    if (!written_ || txt_text->text != *written_)
        defaultText = txt_text->text;
    show("");
    world().log().info("init => Ui text Writer " + object().name());
}

void UITextTypeWriter::Init() {
    done = false;
    InitDefaulText();
}

void UITextTypeWriter::StartTyping() {
    if (doOnce && done)
        return;
    startRoutine(typing());
}

engine::Routine UITextTypeWriter::typing() {
    onStart.invoke();
    // A copy, so changing defaultText during the waits does not disturb the typing under way.
    const std::string text = defaultText;
    float step = timeBetweenChars;
    // A NaN, infinite or negative delay counts as zero.
    if (!std::isfinite(step) || step < 0)
        step = 0;
    std::string shown;
    for (size_t pos = 0; pos < text.size();) {
        const size_t from = pos;
        bool valid = true;
        const char32_t cp = engine::utf8::decode(text, pos, valid);
        shown.append(text, from, pos - from);
        show(shown);
        co_await engine::WaitSeconds(step);
        // With a step of 0.02 such a character waits 0.04 seconds in all.
        if (cp > 0xFFFF) // two 16-bit units
            co_await engine::WaitSeconds(step);
    }
    onEnd.invoke();
    if (nextText)
        nextText->StartTyping();
    done = true;
}

void UITextTypeWriter::onEnable() {
    object().setTag("UITextTypeWriter");
    InitDefaulText();
    if (startOnEnable) {
        // Ends any earlier typing first, so two routines never write to the label in turn.
        stopAllRoutines();
        StartTyping();
    }
}

void UITextTypeWriter::onDisable() {
    // A disabled typewriter stops typing: the full text stays shown.
    stopAllRoutines();
    if (!defaultText.empty() && txt_text)
        txt_text->text = defaultText;
    // The label now shows the full text, so the next enable must read it afresh.
    written_.reset();
}

} // namespace game

ROOMQUEST_REGISTER(game::UITextTypeWriter, "UITextTypeWriter") {
    using game::UITextTypeWriter;
    t.field("timeBetweenChars", &UITextTypeWriter::timeBetweenChars);
    t.field("doOnce", &UITextTypeWriter::doOnce);
    t.field("done", &UITextTypeWriter::done);
    t.field("startOnEnable", &UITextTypeWriter::startOnEnable);
    t.field("txt_text", &UITextTypeWriter::txt_text);
    t.field("defaultText", &UITextTypeWriter::defaultText);
    t.field("nextText", &UITextTypeWriter::nextText);
    t.field("onStart", &UITextTypeWriter::onStart);
    t.field("onEnd", &UITextTypeWriter::onEnd);
    t.op("StartTyping", &UITextTypeWriter::StartTyping);
    t.op("Init", &UITextTypeWriter::Init);
    t.op("InitDefaulText", &UITextTypeWriter::InitDefaulText);
}
