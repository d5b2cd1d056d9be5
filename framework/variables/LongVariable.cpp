/*
 * Registers the integer variable, which callback lists can set by plain value.
 */
#include "framework/variables/LongVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::LongVariable, "LongVariable") {
    game::registerVariable(t);
}
