#pragma once
// Copies a float variable into a UI slider's value on every set of the variable (the
// slider notifies its own listeners when the value changes).

#include "engine/ui/Slider.h"
#include "framework/binders/ChangeSubscription.h"
#include "framework/variables/FloatVariable.h"

namespace game {

class FloatVariableToSlider : public engine::Component {
public:
    engine::Ref<engine::Slider> mySlider;
    FloatVariable* value = nullptr;

    void UpdateValue();

    void onEnable() override;
    void onDisable() override { subscription_.stop(); }
    void start() override;

private:
    ChangeSubscription<> subscription_;
};

} // namespace game
