#pragma once
// Pushes a value into the float property "_Slider" of a UI element's material every
// frame (the shader that reads it draws a filling pipe).

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class UIPipeSlider : public engine::Component {
public:
    float slider = 0;
    engine::Ref<engine::Graphic> myRenderer;
    engine::Material* material = nullptr;

    void start() override;
    void update() override;

private:
    bool reported_ = false;
};

} // namespace game
