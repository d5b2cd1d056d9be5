/*
 * Registers the constant-or-variable int through the shared reference helper.
 */
#include "framework/variables/IntReference.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::IntReference, "IntReference") {
    game::registerReference(t);
}
