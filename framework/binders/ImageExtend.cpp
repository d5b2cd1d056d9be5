/*
 * Offers alpha and colour writes on an image as operations for wiring. Each one checks the image
 * before anything else and writes nothing when a check fails. The image is looked up on enable and
 * again at start, which is where its absence is first reported.
 */
#include "framework/binders/ImageExtend.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

static constexpr const char* kCantSetAlpha =
    "Can't Se Alpha Missing Image component in sceneObject";

void ImageExtend::onEnable() {
    if (!myImage)
        myImage = getComponent<engine::Image>();
}

void ImageExtend::start() {
    // Repeats the lookup, so an image added since the enable is still found before the error is
    // decided.
    onEnable();
    if (!myImage)
        world().log().error("Missing Image component in sceneObject");
}

void ImageExtend::SetAlpha(float alpha) {
    if (!myImage) {
        world().log().error(kCantSetAlpha);
        return;
    }
    // Changes the alpha alone, whereas SetColor replaces the whole colour, alpha included.
    myImage->color.a = alpha;
}

void ImageExtend::SetAlpha(FloatVariable* alpha) {
    // A missing image is reported first, as for the plain value.
    if (!myImage) {
        world().log().error(kCantSetAlpha);
        return;
    }
    if (!alpha) {
        logWiringError(*this, "ImageExtend", "SetAlpha was given no variable");
        return;
    }
    SetAlpha(alpha->Value());
}

void ImageExtend::SetColor(ColorVariable* color) {
    if (!myImage) {
        world().log().error("Can't SetColor Alpha Missing Image component in sceneObject");
        return;
    }
    if (!color) {
        logWiringError(*this, "ImageExtend", "SetColor was given no variable");
        return;
    }
    myImage->color = color->Value();
}

} // namespace game

ROOMQUEST_REGISTER(game::ImageExtend, "ImageExtend") {
    using game::ImageExtend;
    t.field("myImage", &ImageExtend::myImage);
    // Lambdas, because a plain &ImageExtend::SetAlpha would be ambiguous between the two
    // overloads.
    t.op("SetAlpha", [](ImageExtend& x, float a) { x.SetAlpha(a); });
    t.op("SetAlpha", [](ImageExtend& x, game::FloatVariable* a) { x.SetAlpha(a); });
    t.op("SetColor", &ImageExtend::SetColor);
}
