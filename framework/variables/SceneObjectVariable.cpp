/*
 * Registers the object variable, adding SetValue and Value operations that take a pointer.
 */
#include "framework/variables/SceneObjectVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::SceneObjectVariable, "SceneObjectVariable") {
    game::registerReferenceVariable<game::SceneObjectVariable, engine::SceneObject>(t);
}
