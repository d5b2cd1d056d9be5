/*
 * Copies a colour variable into a sprite renderer when ChangeColor is called. start falls back to
 * the own renderer, so an earlier call depends on a wired one.
 */
#include "framework/binders/SpriteExtend.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void SpriteExtend::start() {
    if (!mySprite)
        mySprite = getComponent<engine::SpriteRenderer>();
}

void SpriteExtend::ChangeColor(ColorVariable* color) {
    if (!color || !mySprite) {
        logWiringError(*this, "SpriteExtend",
                       !color ? "ChangeColor was given no variable"
                              : "mySprite is not set and there is no own sprite renderer");
        return;
    }
    mySprite->color = color->Value();
    // Comes last so that callbacks find the new colour in place. It runs even when the colour is
    // the same as before.
    onColorChange.invoke();
}

} // namespace game

ROOMQUEST_REGISTER(game::SpriteExtend, "SpriteExtend") {
    using game::SpriteExtend;
    t.field("mySprite", &SpriteExtend::mySprite);
    t.field("onColorChange", &SpriteExtend::onColorChange);
    t.op("ChangeColor", &SpriteExtend::ChangeColor);
}
