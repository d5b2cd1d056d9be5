/*
 * Shows an integer variable as prefixed text. start, update, the inherited refresh and the
 * registered operation all meet in UpdateText, which returns quietly while text or value is unset.
 */
#include "framework/binders/IntVariableToText.h"

#include "engine/content/Registry.h"
#include "framework/binders/BinderFormat.h"

namespace game {

void IntVariableToText::UpdateText() {
    if (!text || !value)
        return;
    // The cast picks the int overload of formatForBinder. An empty result means the format was
    // rejected and already logged, so the old text stays.
    if (auto shown =
            formatForBinder(*this, "IntVariableToText", static_cast<int>(value->Value()), format))
        text->text = prefixe + *shown;
}

void IntVariableToText::start() {
    if (initOnStart)
        UpdateText();
}

void IntVariableToText::update() {
    if (isRealTime)
        UpdateText();
}

} // namespace game

ROOMQUEST_REGISTER(game::IntVariableToText, "IntVariableToText") {
    using game::IntVariableToText;
    t.field("text", &IntVariableToText::text);
    t.field("value", &IntVariableToText::value);
    t.field("prefixe", &IntVariableToText::prefixe);
    t.field("format", &IntVariableToText::format);
    t.field("initOnStart", &IntVariableToText::initOnStart);
    t.field("isRealTime", &IntVariableToText::isRealTime);
    t.op("UpdateText", &IntVariableToText::UpdateText);
}
