/*
 * Registers the record's three fields through its Base alias; it has no operations.
 */
#include "framework/variables/Vector3Reference.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::Vector3Reference, "Vector3Reference") {
    game::registerReference(t);
}
