/*
 * Enabling starts a wait that ends in the same ReturnToPool that content can call directly, so the
 * manager is looked up when the object goes back, not when the wait begins.
 */
#include "framework/pools/ReturnToPoolAfter.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <cmath>

namespace game {

void ReturnToPoolAfter::ReturnToPool() {
    if (!manager)
        return logWiringError(*this, "ReturnToPoolAfter", "manager is not set");
    manager->ReturnObject(&object());
}

engine::Routine ReturnToPoolAfter::waitAndReturn(float seconds) {
    co_await engine::WaitSeconds(seconds);
    ReturnToPool();
}

void ReturnToPoolAfter::onEnable() {
    // A NaN or infinite delay gives the wait no usable end, so no routine starts. Zero and
    // negative delays pass this test.
    if (!std::isfinite(delay)) {
        logWiringError(*this, "ReturnToPoolAfter",
                       engine::cat("delay is ", delay, " seconds; the object is not returned"));
        return;
    }
    startRoutine(waitAndReturn(delay));
}

} // namespace game

ROOMQUEST_REGISTER(game::ReturnToPoolAfter, "ReturnToPoolAfter") {
    t.field("manager", &game::ReturnToPoolAfter::manager)
        .required("the object goes back to no pool");
    t.field("delay", &game::ReturnToPoolAfter::delay);
    t.op("ReturnToPool", &game::ReturnToPoolAfter::ReturnToPool);
}
