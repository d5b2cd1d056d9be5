#pragma once
// Compares a BoolVariable with a test value and invokes onTrue or onFalse: at every
// enable (updateOnStart) and on every set of the variable while enabled
// (updateOnChange).

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/conditions/VariableListening.h"
#include "framework/variables/BoolVariable.h"

namespace game {

class IfBoolEvent : public engine::Component {
public:
    bool test = false;
    BoolVariable* toComprare = nullptr;
    bool updateOnStart = true;
    bool updateOnChange = true;
    engine::CallbackList<> onTrue, onFalse;

    // Nothing when toComprare is unset.
    void Compare();
    void CompareWith(bool value);
    void SetTestValue(bool value) { test = value; }

    void onEnable() override;
    void onDisable() override { listening_.stop(); }

private:
    VariableListening<IfBoolEvent> listening_;
};

} // namespace game
