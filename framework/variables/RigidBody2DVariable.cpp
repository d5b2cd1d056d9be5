/*
 * Registers the body variable with pointer operations, which need the full Rigidbody2D type that
 * the header only forward-declares.
 */
#include "framework/variables/RigidBody2DVariable.h"

#include "engine/physics/Rigidbody2D.h"
#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::RigidBody2DVariable, "RigidBody2DVariable") {
    game::registerReferenceVariable<game::RigidBody2DVariable, engine::Rigidbody2D>(t);
}
