/*
 * Runs the callback list picked by an animation event's argument. Events with another function
 * name are ignored, and with three responses only the arguments 0, 1 and 2 run anything.
 */
#include "framework/animator/AnimEventsListener.h"

#include "engine/content/Registry.h"

namespace game {

void AnimEventsListener::TriggerEvent(int i) {
    if (i >= 0 && static_cast<size_t>(i) < responses.size())
        responses[static_cast<size_t>(i)].invoke();
}

void AnimEventsListener::onAnimationEvent(std::string_view function, int argument) {
    if (function == "TriggerEvent")
        TriggerEvent(argument);
}

} // namespace game

ROOMQUEST_REGISTER(game::AnimEventsListener, "AnimEventsListener") {
    using game::AnimEventsListener;
    t.field("responses", &AnimEventsListener::responses);
    t.op("TriggerEvent", &AnimEventsListener::TriggerEvent);
}
