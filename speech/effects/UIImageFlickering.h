#pragma once
// A colour flicker: every frame the image's colour is the blend from firstColor to
// secoundColor at sin(T x speed) x 0.5 + 0.5 (T the game time); stopping restores the
// colour the image had before the first frame.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "framework/variables/ColorVariable.h"

namespace game {

class UIImageFlickering : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Color defaultColor;
    ColorVariable* firstColor = nullptr;
    ColorVariable* secoundColor = nullptr;
    float speed = 0;

    // Restores defaultColor and disables the component.
    void Disable();

    void start() override;
    void update() override;
    void onDisable() override { restore(); }

private:
    void restore();
    bool haveDefault_ = false;
    bool reported_ = false;
};

} // namespace game
