/*
 * Registers the 2D vector variable; callback lists set it from another variable.
 */
#include "framework/variables/Vector2Variable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::Vector2Variable, "Vector2Variable") {
    game::registerVariable(t);
}
