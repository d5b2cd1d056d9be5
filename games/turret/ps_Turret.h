#pragma once
// One turret of the row. Shoot creates what the turret fires, as a child of its spawn
// point: a bullet, a target (both told which controller runs the game) or a solid
// object. The controller shows and hides the turret's "selected" marker.

#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {
class ObjectTemplate;
}

namespace game {

class ps_GameController;

class ps_Turret : public engine::Component {
public:
    enum class TurretType : int32_t { BULLET = 0, TARGET = 1, SOLIDE = 2 };

    // Its root carries ps_Bullet.
    engine::ObjectTemplate* bulletTemplate = nullptr;
    // Its root carries ps_Target.
    engine::ObjectTemplate* targetTemplate = nullptr;
    engine::ObjectTemplate* solideTemplate = nullptr;
    // Where the shot is created; the shot becomes its child.
    engine::Ref<engine::SceneObject> spawnPos;
    // Shown while this turret fires at the next tap.
    engine::Ref<engine::SceneObject> currentTurretActive;
    // Set by the controller when it initialises.
    engine::Ref<ps_GameController> gameController;
    TurretType type = TurretType::BULLET;

    // The shot made, or null when the turret's wiring lacks what it needs (an error line).
    engine::SceneObject* Shoot();
    void SetSelected(bool selected);
};

} // namespace game
