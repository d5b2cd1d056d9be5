#pragma once
// Copies a float variable into a UI image's fill amount on every set of the variable.

#include "engine/ui/Image.h"
#include "framework/binders/ChangeSubscription.h"
#include "framework/variables/FloatVariable.h"

namespace game {

class FloatVariableToImageFill : public engine::Component {
public:
    engine::Ref<engine::Image> myImage;
    FloatVariable* value = nullptr;

    void UpdateValue();

    void onEnable() override;
    void onDisable() override { subscription_.stop(); }
    void start() override;

private:
    ChangeSubscription<> subscription_;
};

} // namespace game
