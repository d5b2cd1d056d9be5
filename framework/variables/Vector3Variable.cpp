/*
 * Registers the 3D vector variable; callback lists set it from another variable.
 */
#include "framework/variables/Vector3Variable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::Vector3Variable, "Vector3Variable") {
    game::registerVariable(t);
}
