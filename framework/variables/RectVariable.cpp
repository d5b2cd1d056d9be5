/*
 * Registers the rectangle variable; callback lists set it from another variable.
 */
#include "framework/variables/RectVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::RectVariable, "RectVariable") {
    game::registerVariable(t);
}
