/*
 * Writes the local time plus a fixed offset into a text, formatted by the current culture and in
 * upper case. This happens at start and on each UpdateText call, not every frame, so the text does
 * not follow the clock by itself. Each failure is logged and leaves the shown text as it was.
 */
#include "speech/effects/UIDateToText.h"

#include "engine/content/Registry.h"
#include "engine/culture/CultureSystem.h"
#include "framework/variables/WiringError.h"

namespace game {

void UIDateToText::start() {
    UpdateText();
}

void UIDateToText::UpdateText() {
    // A callback list may ask before the first frame: the own text is taken then.
    if (!myText)
        myText = getComponent<engine::Text>();
    if (!myText)
        return logWiringError(*this, "UIDateToText",
                              "myText is not set and the object has no text");
    // The offset carries over into larger units: 31 December 23:30 with hour = 1 becomes 1 January
    // 00:30 of the next year.
    const auto date = engine::localNow(world()).add(day, hour, minute, second);
    if (!date) {
        world().log().error(engine::cat("UIDateToText '", object().name(), "': now plus ", day,
                                        " d ", hour, " h ", minute, " min ", second,
                                        " s is outside years 1 to 9999"));
        return;
    }
    const engine::Culture& culture = engine::currentCulture(world());
    std::string error;
    const auto text = culture.formatDate(*date, format, &error);
    if (!text) {
        world().log().error(engine::cat("UIDateToText '", object().name(), "': ", error));
        return;
    }
    // The finished text is changed to upper case, not the format, whose letters reach formatDate
    // as they were given.
    myText->text = culture.toUpper(*text);
}

} // namespace game

ROOMQUEST_REGISTER(game::UIDateToText, "UIDateToText") {
    using game::UIDateToText;
    t.field("myText", &UIDateToText::myText);
    t.field("format", &UIDateToText::format);
    t.field("day", &UIDateToText::day);
    t.field("hour", &UIDateToText::hour);
    t.field("minute", &UIDateToText::minute);
    t.field("second", &UIDateToText::second);
    t.op("UpdateText", &UIDateToText::UpdateText);
}
