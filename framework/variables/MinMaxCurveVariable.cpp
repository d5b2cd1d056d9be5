/*
 * Registers the curve variable with the fields and operations shared by variables.
 */
#include "framework/variables/MinMaxCurveVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::MinMaxCurveVariable, "MinMaxCurveVariable") {
    game::registerVariable(t);
}
