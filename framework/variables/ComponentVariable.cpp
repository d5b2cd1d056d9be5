/*
 * Registers through the reference helper, because the value is an engine::Ref to a component.
 */
#include "framework/variables/ComponentVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::ComponentVariable, "ComponentVariable") {
    game::registerReferenceVariable<game::ComponentVariable, engine::Component>(t);
}
