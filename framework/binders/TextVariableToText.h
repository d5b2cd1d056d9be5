#pragma once
// Shows a string variable in a text, on every set of the variable and once at start.

#include "engine/ui/Text.h"
#include "framework/binders/VariableBinder.h"
#include "framework/variables/StringVariable.h"

namespace game {

class TextVariableToText : public VariableBinder {
public:
    engine::Ref<engine::Text> myText;
    StringVariable* variable = nullptr;

    void UpdateText();

    void start() override;

protected:
    engine::CallbackList<>* boundNotice() override {
        return variable ? &variable->onChange : nullptr;
    }
    void refresh() override { UpdateText(); }
};

} // namespace game
