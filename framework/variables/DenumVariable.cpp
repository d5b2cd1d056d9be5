/*
 * Registers the type without fields, since the asset itself is the value.
 */
#include "framework/variables/DenumVariable.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::DenumVariable, "DenumVariable") {}
