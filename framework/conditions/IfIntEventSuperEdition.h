#pragma once
// Several comparisons of one IntVariable (or a given value): each pack, in array
// order, invokes its onTrue or onFalse and then its dynamicResponse with its result
// (inverted when the pack's isInversed). Enables and listens as IfIntEventNewVersion.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/conditions/CompareOperation.h"
#include "framework/conditions/VariableListening.h"
#include "framework/events/CallbackLists.h"
#include "framework/variables/IntVariable.h"

#include <vector>

namespace game {

struct ComparePack {
    int32_t test = 0;
    CompareOperation how = CompareOperation::equals;
    engine::CallbackList<> onTrue, onFalse;
    bool isInversed = false;
    BoolCallbackList dynamicResponse;

    bool Test(int value) const { return compare(how, value, test); }
};

class IfIntEventSuperEdition : public engine::Component {
public:
    IntVariable* toComprare = nullptr;
    bool onStart = true;
    bool dontListen = true;
    std::vector<ComparePack> packs;

    // Nothing when toComprare is unset.
    void Compare();
    void CompareWith(int value);

    void onEnable() override;
    void onDisable() override { listening_.stop(); }

private:
    VariableListening<IfIntEventSuperEdition> listening_;
};

} // namespace game
