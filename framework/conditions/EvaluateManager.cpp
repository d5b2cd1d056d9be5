/*
 * Samples curves held by an asset and publishes the results. Both EvaluatePack overloads end in
 * EvalPack::Evaluate, which sets the output before running the response, so the response's
 * callbacks can read the new value. Packs that share a name run one after another, so a later one
 * can take as input what an earlier one has set.
 */
#include "framework/conditions/EvaluateManager.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void EvalPack::Evaluate(const engine::Asset* owner) {
    if (!curve || !output || !input.isWired()) {
        // The world and the name for the report come from the owner, so without one the pack is
        // skipped silently.
        if (owner)
            logWiringError(owner->world(), "EvaluateManager", owner->name(),
                           "a pack's curve, output or input variable is not set");
        return;
    }
    output->SetValue(curve->Value().Evaluate(input.Value()));
    response.invoke();
}

void EvaluateManager::EvaluatePack(int index) {
    // With three packs, indices 0 to 2 run, while -1 and 3 are ignored without a report.
    if (index < 0 || static_cast<size_t>(index) >= evals.size())
        return;
    evals[static_cast<size_t>(index)].Evaluate(this);
}

void EvaluateManager::EvaluatePack(DenumVariable* name) {
    // Names are compared as pointers, so a null name runs the packs whose own name is unset.
    for (auto& pack : evals)
        if (pack.name == name)
            pack.Evaluate(this);
}

} // namespace game

ROOMQUEST_REGISTER(game::EvalPack, "EvalPack") {
    using game::EvalPack;
    t.field("name", &EvalPack::name);
    t.field("input", &EvalPack::input);
    t.field("curve", &EvalPack::curve);
    t.field("output", &EvalPack::output);
    t.field("response", &EvalPack::response);
}

ROOMQUEST_REGISTER(game::EvaluateManager, "EvaluateManager") {
    using game::EvaluateManager;
    t.field("evals", &EvaluateManager::evals);
    // The lambdas pick the overload, since a bare &EvaluateManager::EvaluatePack would be
    // ambiguous. Both operations share one name and differ in their argument type.
    t.op("EvaluatePack", [](EvaluateManager& m, int index) { m.EvaluatePack(index); });
    t.op("EvaluatePack",
         [](EvaluateManager& m, game::DenumVariable* name) { m.EvaluatePack(name); });
}
