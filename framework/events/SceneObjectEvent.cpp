/*
 * Registers SceneObjectEvent with a Raise operation that forwards the object pointer.
 */
#include "framework/events/SceneObjectEvent.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::SceneObjectEvent, "SceneObjectEvent") {
    t.op("Raise", [](game::SceneObjectEvent& e, engine::SceneObject* o) { e.Raise(o); });
}
