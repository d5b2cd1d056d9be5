#pragma once
// Shows an int variable in a text: prefixe followed by the value formatted with
// `format`. Refreshed on every set of the variable, once at start (initOnStart) and
// every frame while isRealTime.

#include "engine/ui/Text.h"
#include "framework/binders/VariableBinder.h"
#include "framework/variables/IntVariable.h"

#include <string>

namespace game {

class IntVariableToText : public VariableBinder {
public:
    engine::Ref<engine::Text> text;
    IntVariable* value = nullptr;
    std::string prefixe;
    std::string format = "0";
    bool initOnStart = true;
    bool isRealTime = false;

    void UpdateText();

    void start() override;
    void update() override;

protected:
    engine::CallbackList<>* boundNotice() override { return value ? &value->onChange : nullptr; }
    void refresh() override { UpdateText(); }
};

} // namespace game
