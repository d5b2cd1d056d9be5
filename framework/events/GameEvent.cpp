/*
 * Traces a raise before running listeners and then delegates, so raises nested in those calls are
 * logged after it.
 */
#include "framework/events/GameEvent.h"

#include "engine/content/Registry.h"
#include "framework/events/Trace.h"

namespace game {

void GameEvent::Raise() {
    traceRaise(*this);
    eventListeners.walk([](IEventListener& l) { l.OnEventRaised(); });
    actions.invoke();
}

} // namespace game

ROOMQUEST_REGISTER(game::GameEvent, "GameEvent") {
    t.op("Raise", &game::GameEvent::Raise);
}
