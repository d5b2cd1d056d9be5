/*
 * Matches a string variable against a fixed text when asked, and runs one of two callback lists
 * with the outcome.
 */
#include "framework/conditions/IfStringEvent.h"

#include "engine/content/Registry.h"

namespace game {

void IfStringEvent::Compare() {
    if (!toComprare)
        return;
    // Upper and lower case differ, so the test Key does not match the value key.
    if (test == toComprare->Value())
        onTrue.invoke();
    else
        onFalse.invoke();
}

} // namespace game

ROOMQUEST_REGISTER(game::IfStringEvent, "IfStringEvent") {
    using game::IfStringEvent;
    t.field("test", &IfStringEvent::test);
    t.field("toComprare", &IfStringEvent::toComprare);
    t.field("onTrue", &IfStringEvent::onTrue);
    t.field("onFalse", &IfStringEvent::onFalse);
    t.op("Compare", &IfStringEvent::Compare);
}
