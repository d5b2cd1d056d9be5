/*
 * Compares the panel with what was seen the frame before and logs differences, so an unchanged
 * panel writes nothing. The text and the next-sentence object are followed separately, each with
 * its own remembered state.
 */
#include "speech/SpeechPanelLog.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"
#include "speech/Utf16.h"

namespace game {

void SpeechPanelLog::lateUpdate() {
    SpeechController* p = panel.get();
    if (!p) {
        // reported_ is never reset, so the missing panel is logged once.
        if (!reported_)
            logWiringError(*this, "SpeechPanelLog", "panel is unset; nothing to log");
        reported_ = true;
        return;
    }
    engine::Text* text = p->txt_Text.get();
    const std::string now = text ? text->text : std::string();
    if (now != last_) {
        const size_t units = utf16::fromUtf8(now).size();
        // Typing shows as the old text being a strict prefix of the new; a replaced or cleared
        // text fails this and is logged at once.
        const bool grew = now.size() > last_.size() && now.compare(0, last_.size(), last_) == 0;
        const bool complete = p->m_SpeechManager && p->m_SpeechManager->speechText &&
                              units == p->m_SpeechManager->speechText->parsed16().size();
        // Zero or a negative `every` counts as 1; a negative cast to size_t would be huge.
        const size_t step = every > 0 ? static_cast<size_t>(every) : 1;
        if (!grew || complete || units >= lastUnits_ + step) {
            world().log().info(engine::cat("speech panel: \"", now, "\""));
            lastUnits_ = units;
        }
        // Updated even when nothing was logged, while lastUnits_ keeps the length last logged:
        // after 10 units, 14 waits and 20 is written.
        last_ = now;
        if (!grew)
            lastUnits_ = units;
    }
    engine::SceneObject* next = p->obj_nextSentense.get();
    const bool shown = next && next->activeSelf();
    if (shown != nextShown_) {
        nextShown_ = shown;
        world().log().info(shown ? "speech panel: next sentence offered"
                                 : "speech panel: next sentence withdrawn");
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechPanelLog, "SpeechPanelLog") {
    t.field("panel", &game::SpeechPanelLog::panel).required("the speeches are not logged");
    t.field("every", &game::SpeechPanelLog::every);
}
