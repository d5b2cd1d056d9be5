/*
 * Registers StringEvent with a Raise operation that forwards its text.
 */
#include "framework/events/StringEvent.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::StringEvent, "StringEvent") {
    t.op("Raise", [](game::StringEvent& e, std::string o) { e.Raise(o); });
}
