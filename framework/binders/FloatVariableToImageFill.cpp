/*
 * Pushes the float variable's current value into the image's fill amount, both when the base class
 * relays a change notice and when UpdateValue is called as an operation.
 */
#include "framework/binders/FloatVariableToImageFill.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void FloatVariableToImageFill::UpdateValue() {
    // With both references missing, only the unset value is reported.
    if (!myImage || !value) {
        logWiringError(*this, "FloatVariableToImageFill",
                       !value ? "value is not set"
                              : "myImage is not set and there is no own image");
        return;
    }
    myImage->setFillAmount(value->Value());
}

// Only fills an empty reference; the fill amount stays as it is until UpdateValue next runs.
void FloatVariableToImageFill::start() {
    if (!myImage)
        myImage = getComponent<engine::Image>();
}

} // namespace game

ROOMQUEST_REGISTER(game::FloatVariableToImageFill, "FloatVariableToImageFill") {
    using game::FloatVariableToImageFill;
    t.field("myImage", &FloatVariableToImageFill::myImage);
    t.field("value", &FloatVariableToImageFill::value)
        .required("the image's fill follows no value");
    t.op("UpdateValue", &FloatVariableToImageFill::UpdateValue);
}
