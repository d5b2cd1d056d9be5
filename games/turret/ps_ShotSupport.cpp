/*
 * Launches and retires shots for the components that call in, working only on what they pass.
 */
#include "games/turret/ps_ShotSupport.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"

namespace game {

void launchShot(const engine::Component& shot, const char* type, engine::Rigidbody2D* body,
                const IntVariable* speed) {
    if (!body)
        return logWiringError(shot, type, "myBody is not set");
    if (!speed)
        return logWiringError(shot, type, "speed is not set");
    // The shot's rotation at this moment sets its direction: an up of (0, 1) with speed 5 gives an
    // impulse of (0, 5).
    const engine::Vec2 up = shot.transform().up().xy();
    body->addForce(up * static_cast<float>(speed->Value()), engine::ForceMode2D::Impulse);
}

void retireShot(engine::Component& shot) {
    // Colliders go first, as the object itself outlasts this call.
    for (engine::Collider2D* c : shot.getComponentsInChildren<engine::Collider2D>())
        c->setEnabled(false);
    shot.world().destroy(&shot.object());
}

} // namespace game
