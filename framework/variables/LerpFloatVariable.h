#pragma once
// Three float inputs, an output variable and a response list. How a, b and c would
// combine into the output has never been settled, so DoLerp does nothing yet; the
// asset exists so that content naming it loads.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"
#include "framework/variables/FloatReference.h"

namespace game {

class LerpFloatVariable : public engine::Asset {
public:
    FloatReference a;
    FloatReference b;
    FloatReference c;
    FloatVariable* output = nullptr;
    engine::CallbackList<> response;

    // No effect.
    void DoLerp() {}
};

} // namespace game
