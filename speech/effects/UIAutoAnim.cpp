/*
 * Swings an object's local position, rotation and scale about the pose that start records. apply
 * works from that pose and the absolute time, not from the previous frame, so errors do not add
 * up. start must run first, because until then the rest pose holds only its defaults.
 */
#include "speech/effects/UIAutoAnim.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game {

void UIAutoAnim::start() {
    if (!myTransform)
        myTransform = &object();
    const engine::Transform& t = myTransform->transform();
    startPos = t.localPosition();
    startRotation = t.localRotation();
    startScale = t.localScale();
    isRect_ = myTransform->getComponent<engine::RectTransform>() != nullptr;
    started_ = true;
}

void UIAutoAnim::apply(float time) {
    if (!myTransform)
        return;
    engine::Transform& t = myTransform->transform();
    // The cosine is 1 at time 0, so the swing begins at its full offset, not at rest: x = 10 with
    // a movement of 5 starts at 15 and ranges from 5 to 15.
    t.setLocalPosition(startPos + movement * std::cos(movementSpeed * time));
    t.setLocalRotation(startRotation *
                       engine::Quat::euler(rotation * std::cos(rotationSpeed * time)));
    t.setLocalScale(startScale + scale * std::cos(scaleSpeed * time));
}

void UIAutoAnim::update() {
    apply(world().time().time());
}

void UIAutoAnim::onDisable() {
    // Before start there is no recorded pose, and restoring would overwrite the placement with
    // defaults. An object without a RectTransform stays where the last frame left it.
    if (!started_ || !isRect_ || !myTransform)
        return;
    engine::Transform& t = myTransform->transform();
    t.setLocalPosition(startPos);
    t.setLocalRotation(startRotation);
    t.setLocalScale(startScale);
}

} // namespace game

ROOMQUEST_REGISTER(game::UIAutoAnim, "UIAutoAnim") {
    using game::UIAutoAnim;
    t.field("myTransform", &UIAutoAnim::myTransform);
    t.field("movement", &UIAutoAnim::movement);
    t.field("rotation", &UIAutoAnim::rotation);
    t.field("scale", &UIAutoAnim::scale);
    t.field("movementSpeed", &UIAutoAnim::movementSpeed);
    t.field("rotationSpeed", &UIAutoAnim::rotationSpeed);
    t.field("scaleSpeed", &UIAutoAnim::scaleSpeed);
}
