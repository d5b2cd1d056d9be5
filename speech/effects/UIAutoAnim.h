#pragma once
// A gentle oscillation of a placement about its rest pose: every frame, with T the
// game time, position = rest + movement x cos(movementSpeed T), rotation = rest x
// E(rotation x cos(rotationSpeed T)) (Euler degrees applied z, x, y: the turn is about
// the rest pose's own axes), scale = rest + scale x cos(scaleSpeed T). A UI element
// gets its rest pose back when the component is disabled.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class UIAutoAnim : public engine::Component {
public:
    engine::Ref<engine::SceneObject> myTransform;
    engine::Vec3 movement, rotation, scale;
    float movementSpeed = 1, rotationSpeed = 1, scaleSpeed = 1;
    engine::Vec3 startPos;
    engine::Quat startRotation;
    engine::Vec3 startScale{1, 1, 1};

    void start() override;
    void update() override;
    void onDisable() override;

    // The pose at game time T.
    void apply(float time);

private:
    bool isRect_ = false;
    bool started_ = false;
};

} // namespace game
