/*
 * Lets content point buildOption at a shared int variable.
 */
#include "framework/variables/BuildOptions.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::BuildOptions, "BuildOptions") {
    t.field("buildOption", &game::BuildOptions::buildOption);
}
