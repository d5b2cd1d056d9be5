/*
 * Registers the array variable as a whole; setAt is not exposed as an operation.
 */
#include "framework/variables/Vector2ArrayVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::Vector2ArrayVariable, "Vector2ArrayVariable") {
    game::registerVariable(t);
}
