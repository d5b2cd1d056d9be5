/*
 * Registers the array variable; callback lists set it from another variable.
 */
#include "framework/variables/Vector3ArrayVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::Vector3ArrayVariable, "Vector3ArrayVariable") {
    game::registerVariable(t);
}
