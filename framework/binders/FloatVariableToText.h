#pragma once
// Shows a float variable in a text: prefixe followed by the value cut down (floor) to
// 1/decimalRound steps after multiplying by `multiply`, formatted with `format`. With
// the defaults the value is cut to two decimals and printed as a whole number ("0").
// Refreshed on every set of the variable and once at start (initOnStart).

#include "engine/ui/Text.h"
#include "framework/binders/VariableBinder.h"
#include "framework/variables/FloatVariable.h"

#include <string>

namespace game {

class FloatVariableToText : public VariableBinder {
public:
    engine::Ref<engine::Text> text;
    FloatVariable* value = nullptr;
    std::string prefixe;
    std::string format = "0";
    float decimalRound = 100;
    float multiply = 1;
    bool initOnStart = true;

    void UpdateText();

    void start() override;

protected:
    engine::CallbackList<>* boundNotice() override { return value ? &value->onChange : nullptr; }
    void refresh() override { UpdateText(); }
};

} // namespace game
