#pragma once
// Copies a float variable into a UI slider's value on every set of the variable (the
// slider notifies its own listeners when the value changes).

#include "engine/ui/Slider.h"
#include "framework/binders/VariableBinder.h"
#include "framework/variables/FloatVariable.h"

namespace game {

class FloatVariableToSlider : public VariableBinder {
public:
    engine::Ref<engine::Slider> mySlider;
    FloatVariable* value = nullptr;

    void UpdateValue();

    void start() override;

protected:
    engine::CallbackList<>* boundNotice() override { return value ? &value->onChange : nullptr; }
    void refresh() override { UpdateValue(); }
};

} // namespace game
