/*
 * Checks a bool variable against an expected value and runs one of two callback lists. Compare
 * fetches the variable's value and leaves the decision to CompareWith, which can also be called
 * with a value directly.
 */
#include "framework/conditions/IfBoolEvent.h"

#include "engine/content/Registry.h"

namespace game {

void IfBoolEvent::Compare() {
    if (toComprare)
        CompareWith(toComprare->Value());
}

void IfBoolEvent::CompareWith(bool value) {
    // onTrue stands for a match, not for a true value: with test false, a false value runs onTrue.
    if (value == test)
        onTrue.invoke();
    else
        onFalse.invoke();
}

void IfBoolEvent::onEnable() {
    // This comes before listening starts, so a callback that sets the variable here does not cause
    // another Compare.
    if (updateOnStart)
        Compare();
    if (updateOnChange && toComprare)
        listening_.listen(this, toComprare, &IfBoolEvent::Compare);
}

} // namespace game

ROOMQUEST_REGISTER(game::IfBoolEvent, "IfBoolEvent") {
    using game::IfBoolEvent;
    t.field("test", &IfBoolEvent::test);
    t.field("toComprare", &IfBoolEvent::toComprare);
    t.field("updateOnStart", &IfBoolEvent::updateOnStart);
    t.field("updateOnChange", &IfBoolEvent::updateOnChange);
    t.field("onTrue", &IfBoolEvent::onTrue);
    t.field("onFalse", &IfBoolEvent::onFalse);
    t.op("Compare", &IfBoolEvent::Compare);
    t.op("CompareWith", &IfBoolEvent::CompareWith);
    t.op("SetTestValue", &IfBoolEvent::SetTestValue);
}
