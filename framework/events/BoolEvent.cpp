/*
 * Registers BoolEvent with a Raise operation that forwards its bool.
 */
#include "framework/events/BoolEvent.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::BoolEvent, "BoolEvent") {
    t.op("Raise", [](game::BoolEvent& e, bool o) { e.Raise(o); });
}
