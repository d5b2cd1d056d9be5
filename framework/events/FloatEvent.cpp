/*
 * Registers FloatEvent with a Raise operation that forwards its float.
 */
#include "framework/events/FloatEvent.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::FloatEvent, "FloatEvent") {
    t.op("Raise", [](game::FloatEvent& e, float o) { e.Raise(o); });
}
