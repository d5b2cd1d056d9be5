#pragma once
// Curves read at inputs, as an asset: each pack sets its output (notifying) to its
// curve's value at its input, then runs its response. Packs run by index or by name.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"
#include "framework/variables/CurveVariable.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/FloatReference.h"
#include "framework/variables/FloatVariable.h"

#include <vector>

namespace game {

struct EvalPack {
    DenumVariable* name = nullptr;
    FloatReference input;
    CurveVariable* curve = nullptr;
    FloatVariable* output = nullptr;
    engine::CallbackList<> response;

    // Wiring errors are reported through `owner` when given; the pack is then skipped.
    void Evaluate(const engine::Asset* owner = nullptr);
};

class EvaluateManager : public engine::Asset {
public:
    std::vector<EvalPack> evals;

    // evals[index] when the index is inside the array, otherwise nothing.
    void EvaluatePack(int index);
    // Every pack whose name is that very asset, in array order.
    void EvaluatePack(DenumVariable* name);
};

} // namespace game
