#pragma once
// A state hook that mirrors variables into animator parameters of the same names. On
// each enter it adds, for every variable of the three arrays in order, a listener to
// the variable's change list that copies its value into the entering animator's
// parameter named after the variable asset. Values are copied on later changes only,
// and the listeners stay: each entry adds one more per variable. A listener whose
// animator is gone does nothing.

#include "engine/animation/StateHook.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/FloatVariable.h"
#include "framework/variables/IntVariable.h"

#include <vector>

namespace game {

class VariablesToParametersStateBehavior
    : public engine::StateHookOf<VariablesToParametersStateBehavior> {
public:
    std::vector<BoolVariable*> boolVariables;
    std::vector<IntVariable*> intVariables;
    std::vector<FloatVariable*> floatVariables;

    // By the variable's exact type: a BoolVariable sets the bool parameter, an
    // IntVariable the int one, a FloatVariable the float one; any other type nothing.
    static void SetParameter(engine::Animator* animator, engine::Object* variable);

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
};

} // namespace game
