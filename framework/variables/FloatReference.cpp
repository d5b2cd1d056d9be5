/*
 * Registers the constant-or-variable float through the shared reference helper.
 */
#include "framework/variables/FloatReference.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::FloatReference, "FloatReference") {
    game::registerReference(t);
}
