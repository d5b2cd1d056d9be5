#pragma once
// Operations on a text for scene wiring: its alpha and its colour from variables.

#include "engine/ui/Text.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/FloatVariable.h"

namespace game {

class TextExtend : public engine::Component {
public:
    engine::Ref<engine::Text> myText;

    void SetAlpha(FloatVariable* alpha);
    void SetAlpha(float alpha);
    void SetColor(ColorVariable* color);

    void onEnable() override;
    void start() override;
};

} // namespace game
