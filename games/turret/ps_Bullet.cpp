/*
 * Hands the bullet's launch and removal to the shared shot helpers; start() already launches it,
 * so another Launch adds a second impulse.
 */
#include "games/turret/ps_Bullet.h"

#include "engine/content/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/variables/IntVariable.h"
#include "games/turret/ps_GameController.h"
#include "games/turret/ps_ShotSupport.h"

namespace game {

void ps_Bullet::Launch() {
    launchShot(*this, "ps_Bullet", myBody.get(), speed);
}

void ps_Bullet::onTriggerEnter2D(engine::Collider2D&) {
    if (spent_)
        return;
    // Set before retiring, so a second contact in the same frame returns early.
    spent_ = true;
    retireShot(*this);
}

} // namespace game

ROOMQUEST_REGISTER(game::ps_Bullet, "ps_Bullet") {
    using game::ps_Bullet;
    t.field("speed", &ps_Bullet::speed);
    t.field("myBody", &ps_Bullet::myBody);
    t.field("gameController", &ps_Bullet::gameController);
    t.op("Launch", &ps_Bullet::Launch);
}
