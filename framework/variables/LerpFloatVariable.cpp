/*
 * Registers the inputs, output and response so that content can set them. DoLerp can be called
 * from content but changes nothing and does not invoke response.
 */
#include "framework/variables/LerpFloatVariable.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::LerpFloatVariable, "LerpFloatVariable") {
    using game::LerpFloatVariable;
    t.field("a", &LerpFloatVariable::a);
    t.field("b", &LerpFloatVariable::b);
    t.field("c", &LerpFloatVariable::c);
    t.field("output", &LerpFloatVariable::output);
    t.field("response", &LerpFloatVariable::response);
    t.op("DoLerp", &LerpFloatVariable::DoLerp);
}
