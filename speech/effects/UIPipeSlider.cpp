/*
 * Takes the material from the graphic once, in start, and writes slider into it there and again on
 * each update. SetSlider only stores the number, so a new value reaches the material with the next
 * update.
 */
#include "speech/effects/UIPipeSlider.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void UIPipeSlider::start() {
    if (!myRenderer)
        myRenderer = getComponent<engine::Graphic>();
    if (!myRenderer)
        return;
    material = myRenderer->material;
    if (material)
        material->setFloat("_Slider", slider);
    myRenderer->material = material;
}

void UIPipeSlider::update() {
    if (!material) {
        // One message for the component's life, though the check runs every frame.
        if (!reported_)
            logWiringError(*this, "UIPipeSlider", "the element has no material to push _Slider to");
        reported_ = true;
        return;
    }
    material->setFloat("_Slider", slider);
}

} // namespace game

ROOMQUEST_REGISTER(game::UIPipeSlider, "UIPipeSlider") {
    using game::UIPipeSlider;
    t.field("slider", &UIPipeSlider::slider);
    t.field("myRenderer", &UIPipeSlider::myRenderer);
    t.op("SetSlider", [](UIPipeSlider& p, float v) { p.slider = v; });
}
