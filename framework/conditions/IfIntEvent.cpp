/*
 * Reports one integer comparison as equality, as the side of the test value, and as a bool.
 * Listening and the comparison at start have separate switches, both off by default, so an
 * unconfigured component compares only when called.
 */
#include "framework/conditions/IfIntEvent.h"

#include "engine/content/Registry.h"

namespace game {

void IfIntEvent::Compare() {
    if (toComprare)
        CompareWith(toComprare->Value());
}

void IfIntEvent::CompareWith(int value) {
    // Worked out before any callback runs, so dynamicResponse still reports this equality if a
    // callback changes test. The less-than check below reads test again and would see the change.
    const bool eq = value == test;
    if (eq)
        onTrue.invoke();
    else
        onFalse.invoke();
    if (value < test)
        onLessThan.invoke();
    else
        onMoreThan.invoke();
    // The inequality of two bools flips eq when isInversed is set: an equal value sends true
    // normally and false when inverted.
    dynamicResponse.invoke(eq != isInversed);
}

void IfIntEvent::onEnable() {
    if (compareOnChange && toComprare)
        listening_.listen(this, toComprare, &IfIntEvent::Compare);
}

void IfIntEvent::start() {
    if (compareOnStart)
        Compare();
}

} // namespace game

ROOMQUEST_REGISTER(game::IfIntEvent, "IfIntEvent") {
    using game::IfIntEvent;
    t.field("test", &IfIntEvent::test);
    t.field("toComprare", &IfIntEvent::toComprare);
    t.field("compareOnChange", &IfIntEvent::compareOnChange);
    t.field("compareOnStart", &IfIntEvent::compareOnStart);
    t.field("onTrue", &IfIntEvent::onTrue);
    t.field("onFalse", &IfIntEvent::onFalse);
    t.field("onMoreThan", &IfIntEvent::onMoreThan);
    t.field("onLessThan", &IfIntEvent::onLessThan);
    t.field("isInversed", &IfIntEvent::isInversed);
    t.field("dynamicResponse", &IfIntEvent::dynamicResponse);
    t.op("Compare", &IfIntEvent::Compare);
    t.op("CompareWith", &IfIntEvent::CompareWith);
    t.op("SetToTestValue", &IfIntEvent::SetToTestValue);
}
