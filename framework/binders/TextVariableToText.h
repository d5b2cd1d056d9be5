#pragma once
// Shows a string variable in a text, on every set of the variable and once at start.

#include "engine/ui/Text.h"
#include "framework/binders/ChangeSubscription.h"
#include "framework/variables/StringVariable.h"

namespace game {

class TextVariableToText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    StringVariable* variable = nullptr;

    void UpdateText();

    void onEnable() override;
    void onDisable() override { subscription_.stop(); }
    void start() override;

private:
    ChangeSubscription<> subscription_;
};

} // namespace game
