#pragma once
// A bullet: launched along its own up axis by an impulse of `speed` when it starts,
// gone at its first trigger contact, whatever it touches. From that contact on it
// takes part in no other contact (its colliders leave the physics world at once; the
// object goes at the end of the frame).

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class IntVariable;
class ps_GameController;

class ps_Bullet : public engine::Component {
public:
    // Impulse strength.
    IntVariable* speed = nullptr;
    engine::Ref<engine::Rigidbody2D> myBody;
    // Set by the turret that fired it.
    engine::Ref<ps_GameController> gameController;

    void Launch();

    void start() override { Launch(); }
    void onTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool spent_ = false;
};

} // namespace game
