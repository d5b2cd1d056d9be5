/*
 * Hands the float variable's current value to the slider, either on a change notice relayed by the
 * base class through refresh or on a direct UpdateValue call.
 */
#include "framework/binders/FloatVariableToSlider.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void FloatVariableToSlider::UpdateValue() {
    // The unset value takes precedence in the message when the slider is missing too.
    if (!mySlider || !value) {
        logWiringError(*this, "FloatVariableToSlider",
                       !value ? "value is not set"
                              : "mySlider is not set and there is no own slider");
        return;
    }
    mySlider->setValue(value->Value());
}

// A slider wired in the scene is kept; nothing is written to it here.
void FloatVariableToSlider::start() {
    if (!mySlider)
        mySlider = getComponent<engine::Slider>();
}

} // namespace game

ROOMQUEST_REGISTER(game::FloatVariableToSlider, "FloatVariableToSlider") {
    using game::FloatVariableToSlider;
    t.field("mySlider", &FloatVariableToSlider::mySlider);
    t.field("value", &FloatVariableToSlider::value).required("the slider follows no value");
    t.op("UpdateValue", &FloatVariableToSlider::UpdateValue);
}
