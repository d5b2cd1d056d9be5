/*
 * Raises an event that has no value, and registers Raise as an operation for content.
 */
#include "framework/events/GameEvent.h"

#include "engine/content/Registry.h"

namespace game {

void GameEvent::Raise() {
    eventListeners.walk([](IEventListener& l) { l.OnEventRaised(); });
    actions.invoke();
}

} // namespace game

ROOMQUEST_REGISTER(game::GameEvent, "GameEvent") {
    t.op("Raise", &game::GameEvent::Raise);
}
