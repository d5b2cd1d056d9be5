/*
 * Holds the checked fill setter of a UI image and registers the image's enums, fields and
 * operations for content.
 */
#include "engine/ui/Image.h"

#include "engine/content/Registry.h"
#include "engine/render/Sprite.h"

namespace engine {

void Image::setFillAmount(float amount) {
    // The comparison is false for NaN, which therefore becomes 0 before clamp01 can see it; 1.7
    // becomes 1 and -2 becomes 0.
    fillAmount_ = amount > 0 ? clamp01(amount) : 0.0f;
}

} // namespace engine

ROOMQUEST_REGISTER_ENUM(engine::ImageType, "ImageType",
                        {{"Simple", engine::ImageType::Simple},
                         {"Sliced", engine::ImageType::Sliced},
                         {"Tiled", engine::ImageType::Tiled},
                         {"Filled", engine::ImageType::Filled}});

ROOMQUEST_REGISTER_ENUM(engine::FillMethod, "FillMethod",
                        {{"Horizontal", engine::FillMethod::Horizontal},
                         {"Vertical", engine::FillMethod::Vertical},
                         {"Radial90", engine::FillMethod::Radial90},
                         {"Radial180", engine::FillMethod::Radial180},
                         {"Radial360", engine::FillMethod::Radial360}});

ROOMQUEST_REGISTER(engine::Image, "Image") {
    using engine::Image;
    // Brings in the fields registered for Graphic, such as color and raycastTarget, so they are
    // not listed again here.
    t.base<engine::Graphic>();
    t.field("sprite", &Image::sprite);
    // "type" names the component in content, so the image kind is written "imageType".
    t.field("imageType", &Image::type);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("preserveAspect", &Image::preserveAspect);
    // Goes through the setter instead of a member pointer, so amounts from content are clamped
    // like those set in code.
    t.fieldWith<float>("fillAmount", [](Image& i, float v) { i.setFillAmount(v); });
    t.op("SetFillAmount", [](Image& i, float v) { i.setFillAmount(v); });
    t.op("SetSprite", [](Image& i, engine::Sprite* s) { i.sprite = s; });
}
