/*
 * Registers the common variable members plus ToggleValue, which callbacks can invoke without an
 * argument.
 */
#include "framework/variables/BoolVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::BoolVariable, "BoolVariable") {
    game::registerVariable(t);
    t.op("ToggleValue", &game::BoolVariable::ToggleValue);
}
