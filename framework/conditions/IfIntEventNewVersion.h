#pragma once
// Compares an IntVariable (or a given value) with a test value by a chosen operation and
// invokes onTrue or onFalse, then dynamicResponse with the result (inverted when
// isInversed). With the defaults it compares once at every enable and does not listen.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/conditions/CompareOperation.h"
#include "framework/conditions/VariableListening.h"
#include "framework/events/CallbackLists.h"
#include "framework/variables/IntVariable.h"

namespace game {

class IfIntEventNewVersion : public engine::Component {
public:
    int32_t test = 0;
    IntVariable* toComprare = nullptr;
    CompareOperation how = CompareOperation::equals;
    bool onStart = true;
    bool dontListen = true;
    engine::CallbackList<> onTrue, onFalse;
    bool isInversed = false;
    BoolCallbackList dynamicResponse;

    // Nothing when toComprare is unset.
    void Compare();
    void CompareWith(int value);
    bool Test(int value) const { return compare(how, value, test); }
    void SetToTestValue(int value) { test = value; }

    void onEnable() override;
    void onDisable() override { listening_.stop(); }

private:
    VariableListening<IfIntEventNewVersion> listening_;
};

} // namespace game
