/*
 * Registers through the reference helper, because the value is an engine::Ref to an animator.
 */
#include "framework/variables/AnimatorVariable.h"

#include "engine/animation/Animator.h"
#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::AnimatorVariable, "AnimatorVariable") {
    game::registerReferenceVariable<game::AnimatorVariable, engine::Animator>(t);
}
