/*
 * Lets content fill in the version text; no change notice exists here.
 */
#include "framework/variables/BuildVersionVariable.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::BuildVersionVariable, "BuildVersionVariable") {
    t.field("buildVersion", &game::BuildVersionVariable::buildVersion);
}
