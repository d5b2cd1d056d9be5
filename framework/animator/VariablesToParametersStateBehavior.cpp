/*
 * Connects variables to animator parameters through listeners. Entering the state sends the three
 * arrays through one template, which reports unset entries and hooks the others up to
 * SetParameter. From then on the variables drive the copying, not the state. SetParameter is also
 * registered as an operation, so wiring can push a value directly.
 */
#include "framework/animator/VariablesToParametersStateBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "framework/animator/HookSupport.h"
#include "framework/variables/WiringError.h"

#include <typeinfo>

namespace game {

void VariablesToParametersStateBehavior::SetParameter(engine::Animator* animator,
                                                      engine::Object* variable) {
    // A listener passes target.get(), which is null once its animator is gone.
    if (!animator || !variable)
        return;
    // The comparison is exact, so a class derived from IntVariable would match no branch. The
    // match is also what allows the unchecked static_cast.
    const std::type_info& type = typeid(*variable);
    if (type == typeid(BoolVariable))
        animator->setBool(variable->name(), static_cast<BoolVariable*>(variable)->Value());
    else if (type == typeid(IntVariable))
        animator->setInteger(variable->name(), static_cast<IntVariable*>(variable)->Value());
    else if (type == typeid(FloatVariable))
        animator->setFloat(variable->name(), static_cast<FloatVariable*>(variable)->Value());
}

namespace {

// The field argument serves only the error text, for example "intVariables[2] is unset".
template <class V>
void mirror(const std::vector<V*>& list, const char* field, engine::Animator& animator,
            const engine::AnimatorStateInfo& info) {
    for (size_t i = 0; i < list.size(); ++i) {
        V* v = list[i];
        if (!v) {
            logWiringError(animator.world(), "VariablesToParametersStateBehavior",
                           hookPlace(animator, info), engine::cat(field, "[", i, "] is unset"));
            // An unset entry costs only itself; the ones after it are still hooked up.
            continue;
        }
        // The listener may outlive the animator and so holds it by Ref. The variable can be a
        // plain pointer, because the listener sits in that variable's own list.
        engine::Ref<engine::Animator> target(&animator);
        v->onChange.add(
            [target, v] { VariablesToParametersStateBehavior::SetParameter(target.get(), v); });
    }
}

} // namespace

void VariablesToParametersStateBehavior::stateEnter(engine::Animator& animator,
                                                    const engine::AnimatorStateInfo& info, int) {
    mirror(boolVariables, "boolVariables", animator, info);
    mirror(intVariables, "intVariables", animator, info);
    mirror(floatVariables, "floatVariables", animator, info);
}

} // namespace game

ROOMQUEST_REGISTER(game::VariablesToParametersStateBehavior, "VariablesToParametersStateBehavior") {
    using game::VariablesToParametersStateBehavior;
    t.base<engine::StateHook>();
    t.field("boolVariables", &VariablesToParametersStateBehavior::boolVariables);
    t.field("intVariables", &VariablesToParametersStateBehavior::intVariables);
    t.field("floatVariables", &VariablesToParametersStateBehavior::floatVariables);
    // SetParameter is static, so the lambda accepts the hook instance and ignores it.
    t.op("SetParameter", [](VariablesToParametersStateBehavior&, engine::Animator* animator,
                            engine::Object* variable) {
        VariablesToParametersStateBehavior::SetParameter(animator, variable);
    });
}
