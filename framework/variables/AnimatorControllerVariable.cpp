/*
 * Registers the variable with the common variable members, then adds two writes that take a graph
 * pointer: SetValue stores and notifies, Value stores silently.
 */
#include "framework/variables/AnimatorControllerVariable.h"

#include "engine/animation/AnimatorController.h"
#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::AnimatorControllerVariable, "AnimatorControllerVariable") {
    using game::AnimatorControllerVariable;
    game::registerVariable(t);
    t.op("SetValue", [](AnimatorControllerVariable& v, engine::AnimatorController* graph) {
        v.SetValue(graph);
    });
    t.op("Value",
         [](AnimatorControllerVariable& v, engine::AnimatorController* graph) { v.Value(graph); });
}
