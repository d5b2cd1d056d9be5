/*
 * Registers the marker component, without fields, under its name for content.
 */
#include "framework/events/SceneObjectListener.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::SceneObjectListener, "SceneObjectListener") {}
