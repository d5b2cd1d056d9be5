#pragma once
// Operations on an image for scene wiring: its alpha and its colour from variables.

#include "engine/ui/Image.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/FloatVariable.h"

namespace game {

class ImageExtend : public engine::Component {
public:
    engine::Ref<engine::Image> myImage;

    void SetAlpha(FloatVariable* alpha);
    void SetAlpha(float alpha);
    void SetColor(ColorVariable* color);

    void onEnable() override;
    void start() override;
};

} // namespace game
