/*
 * Turns a float variable into display text in three steps: scale, cut down to a step, format.
 * start, the inherited refresh and the registered operation all end in UpdateText.
 */
#include "framework/binders/FloatVariableToText.h"

#include "engine/content/Registry.h"
#include "framework/binders/BinderFormat.h"
#include "framework/variables/WiringError.h"

#include <cmath>

namespace game {

void FloatVariableToText::UpdateText() {
    // An unset text or variable is passed over without a log line, unlike a zero step or a bad
    // format.
    if (!text || !value)
        return;
    // Single precision throughout, as the value itself is held.
    float r = value->Value() * multiply;
    if (decimalRound == 0) {
        // Cutting to steps of 1/0 would print NaN: the value is shown as it is.
        logWiringError(*this, "FloatVariableToText", "decimalRound is 0; the value is not rounded");
    } else {
        // With decimalRound 100, 3.456 becomes floor(345.6) = 345 and then about 3.45. floor goes
        // towards minus infinity, so -3.456 becomes about -3.46.
        r = std::floor(r * decimalRound) * (1.0f / decimalRound);
    }
    // An empty result leaves the previous text standing.
    if (auto shown = formatForBinder(*this, "FloatVariableToText", r, format))
        text->text = prefixe + *shown;
}

void FloatVariableToText::start() {
    if (initOnStart)
        UpdateText();
}

} // namespace game

ROOMQUEST_REGISTER(game::FloatVariableToText, "FloatVariableToText") {
    using game::FloatVariableToText;
    t.field("text", &FloatVariableToText::text);
    t.field("value", &FloatVariableToText::value);
    t.field("prefixe", &FloatVariableToText::prefixe);
    t.field("format", &FloatVariableToText::format);
    t.field("decimalRound", &FloatVariableToText::decimalRound);
    t.field("multiply", &FloatVariableToText::multiply);
    t.field("initOnStart", &FloatVariableToText::initOnStart);
    t.op("UpdateText", &FloatVariableToText::UpdateText);
}
