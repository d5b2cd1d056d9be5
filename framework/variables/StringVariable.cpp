/*
 * Registers the text variable, which callback lists can set by plain value.
 */
#include "framework/variables/StringVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::StringVariable, "StringVariable") {
    game::registerVariable(t);
}
