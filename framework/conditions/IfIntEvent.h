#pragma once
// Compares an IntVariable (or a given value) with a test value. In this order: onTrue
// or onFalse by equality; onLessThan when below the test, otherwise onMoreThan (so an
// equal value fires both onTrue and onMoreThan); dynamicResponse with the equality,
// inverted when isInversed.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/conditions/VariableListening.h"
#include "framework/events/CallbackLists.h"
#include "framework/variables/IntVariable.h"

namespace game {

class IfIntEvent : public engine::Component {
public:
    int32_t test = 0;
    IntVariable* toComprare = nullptr;
    bool compareOnChange = false;
    bool compareOnStart = false;
    engine::CallbackList<> onTrue, onFalse, onMoreThan, onLessThan;
    bool isInversed = false;
    BoolCallbackList dynamicResponse;

    // Nothing when toComprare is unset.
    void Compare();
    void CompareWith(int value);
    void SetToTestValue(int value) { test = value; }

    void onEnable() override;
    void onDisable() override { listening_.stop(); }
    void start() override;

private:
    VariableListening<IfIntEvent> listening_;
};

} // namespace game
