#pragma once
// Colours a sprite renderer from a colour variable, then runs onColorChange.

#include "engine/events/CallbackList.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/variables/ColorVariable.h"

namespace game {

class SpriteExtend : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> mySprite;
    engine::CallbackList<> onColorChange;

    void ChangeColor(ColorVariable* color);

    void start() override;
};

} // namespace game
