/*
 * Registers only the common variable members; indexing and Length stay C++ calls.
 */
#include "framework/variables/IntArrayVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::IntArrayVariable, "IntArrayVariable") {
    game::registerVariable(t);
}
