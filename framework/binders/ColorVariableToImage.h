#pragma once
// Copies a colour variable into a UI image's colour on every set of the variable,
// once at start (initOnStart) and every frame while isRealTime. With
// currentComponent the image is always the own one.

#include "engine/ui/Image.h"
#include "framework/binders/VariableBinder.h"
#include "framework/variables/ColorVariable.h"

namespace game {

class ColorVariableToImage : public VariableBinder {
public:
    engine::Ref<engine::Image> image;
    ColorVariable* color = nullptr;
    bool isRealTime = false;
    bool initOnStart = true;
    bool currentComponent = false;

    void UpdateColor();

    void start() override;
    void update() override;

protected:
    engine::CallbackList<>* boundNotice() override { return color ? &color->onChange : nullptr; }
    void refresh() override { UpdateColor(); }
};

} // namespace game
