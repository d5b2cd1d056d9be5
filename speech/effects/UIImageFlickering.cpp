/*
 * Overwrites an image's colour on every update with a blend of two colour variables, after start
 * has saved the original. Both ways of stopping go through restore, which needs that saved colour.
 */
#include "speech/effects/UIImageFlickering.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <cmath>

namespace game {

void UIImageFlickering::start() {
    if (!image)
        image = getComponent<engine::Image>();
    if (image) {
        // Taken once, before update first overwrites it; a colour given to the image later is not
        // remembered.
        defaultColor = image->color;
        haveDefault_ = true;
    }
}

void UIImageFlickering::update() {
    if (!image || !firstColor || !secoundColor) {
        if (!reported_)
            logWiringError(*this, "UIImageFlickering",
                           "image, firstColor or secoundColor is not set");
        reported_ = true;
        return;
    }
    // Maps the sine from -1..1 to 0..1: -1 gives firstColor, 0 the even mix, 1 secoundColor. A
    // speed of 0 holds the even mix.
    const float t = std::sin(world().time().time() * speed) * 0.5f + 0.5f;
    image->color = engine::Color::lerp(firstColor->Value(), secoundColor->Value(), t);
}

void UIImageFlickering::restore() {
    // Before its first frame there is no colour of its own to restore.
    if (haveDefault_ && image)
        image->color = defaultColor;
}

// A second restore through onDisable does no harm, as it writes the same saved colour.
void UIImageFlickering::Disable() {
    restore();
    setEnabled(false);
}

} // namespace game

ROOMQUEST_REGISTER(game::UIImageFlickering, "UIImageFlickering") {
    using game::UIImageFlickering;
    t.field("image", &UIImageFlickering::image).required("the image does not flicker");
    t.field("firstColor", &UIImageFlickering::firstColor).required("the image does not flicker");
    t.field("secoundColor", &UIImageFlickering::secoundColor)
        .required("the image does not flicker");
    t.field("speed", &UIImageFlickering::speed);
    t.op("Disable", &UIImageFlickering::Disable);
}
