/*
 * Copies a colour variable into an image through UpdateColor, where start, update, the inherited
 * refresh and the registered operation all meet.
 */
#include "framework/binders/ColorVariableToImage.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace game {

void ColorVariableToImage::UpdateColor() {
    // With either end unset nothing is written; under isRealTime the error line comes again every
    // frame.
    if (!color || !image) {
        world().log().error("missing param => Color or Image");
        return;
    }
    image->color = color->Value();
}

void ColorVariableToImage::start() {
    // Has to come before the first UpdateColor, which needs the image. It replaces an image that
    // was already wired.
    if (currentComponent)
        image = getComponent<engine::Image>();
    if (initOnStart)
        UpdateColor();
}

void ColorVariableToImage::update() {
    if (isRealTime)
        UpdateColor();
}

} // namespace game

ROOMQUEST_REGISTER(game::ColorVariableToImage, "ColorVariableToImage") {
    using game::ColorVariableToImage;
    t.field("image", &ColorVariableToImage::image);
    t.field("color", &ColorVariableToImage::color);
    t.field("isRealTime", &ColorVariableToImage::isRealTime);
    t.field("initOnStart", &ColorVariableToImage::initOnStart);
    t.field("currentComponent", &ColorVariableToImage::currentComponent);
    t.op("UpdateColor", &ColorVariableToImage::UpdateColor);
}
