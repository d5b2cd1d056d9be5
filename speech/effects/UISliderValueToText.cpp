/*
 * Writes a slider's value into a label as a scaled whole number followed by a suffix, each time
 * UpdateText is called and not by itself.
 */
#include "speech/effects/UISliderValueToText.h"

#include "engine/content/Registry.h"
#include "framework/utilities/ClassExtend.h"
#include "framework/variables/WiringError.h"

#include <string>

namespace game {

void UISliderValueToText::UpdateText() {
    // The label keeps its old text, and the error is logged on each call.
    if (!slider || !text)
        return logWiringError(*this, "UISliderValueToText", "slider or text is not set");
    // A value of 0.42 with decimalInt 100 and str "%" gives "42%"; with decimalInt 10 it gives
    // "4%".
    const int32_t n = ClassExtend::RoundToInt(slider->value() * static_cast<float>(decimalInt));
    text->text = std::to_string(n) + str;
}

} // namespace game

ROOMQUEST_REGISTER(game::UISliderValueToText, "UISliderValueToText") {
    using game::UISliderValueToText;
    t.field("slider", &UISliderValueToText::slider).required("the text follows no slider");
    t.field("text", &UISliderValueToText::text).required("the text follows no slider");
    t.field("str", &UISliderValueToText::str);
    t.field("decimalInt", &UISliderValueToText::decimalInt);
    t.op("UpdateText", &UISliderValueToText::UpdateText);
}
