/*
 * Registers the component's lifecycle callback lists as fields under their own names, so that
 * content can wire entries into them.
 */
#include "framework/events/BasicsEvent.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::BasicsEvent, "BasicsEvent") {
    t.field("onCreated", &game::BasicsEvent::onCreated);
    t.field("onFirstFrame", &game::BasicsEvent::onFirstFrame);
    t.field("onPhysicsStep", &game::BasicsEvent::onPhysicsStep);
    t.field("onFrame", &game::BasicsEvent::onFrame);
    t.field("onAfterFrame", &game::BasicsEvent::onAfterFrame);
}
