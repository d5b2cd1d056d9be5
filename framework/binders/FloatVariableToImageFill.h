#pragma once
// Copies a float variable into a UI image's fill amount on every set of the variable.

#include "engine/ui/Image.h"
#include "framework/binders/VariableBinder.h"
#include "framework/variables/FloatVariable.h"

namespace game {

class FloatVariableToImageFill : public VariableBinder {
public:
    engine::Ref<engine::Image> myImage;
    FloatVariable* value = nullptr;

    void UpdateValue();

    void start() override;

protected:
    engine::CallbackList<>* boundNotice() override { return value ? &value->onChange : nullptr; }
    void refresh() override { UpdateValue(); }
};

} // namespace game
