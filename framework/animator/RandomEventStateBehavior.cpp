/*
 * Runs a callback list by chance: CheckRandom, registered as an operation, draws from the world's
 * random source, logs the first target and then invokes response. No state is kept between calls,
 * so each call is a fresh draw.
 */
#include "framework/animator/RandomEventStateBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace game {

void RandomEventStateBehavior::CheckRandom(float chance) {
    engine::Animator* owner = animator();
    if (!owner) {
        // The graph's own template, or an animator that is gone: no world to draw from.
        return;
    }
    engine::World& world = owner->world();
    float r = world.random().value();
    // Negated so that a NaN chance also returns here. With a chance of 0.5 a draw of 0.3 goes on
    // and 0.5 does not; a chance of 0 never passes.
    if (!(r < chance))
        return;
    if (response.empty()) {
        world.log().error(engine::cat("RandomEventStateBehavior '", owner->object().name(),
                                      "': response has no callback to name"));
        return;
    }
    if (engine::Object* target = response.firstTarget()) {
        const auto* type = engine::content::Registry::instance().typeOf(*target);
        world.log().info(
            engine::cat(target->name(), " (", type ? type->name : target->typeName(), ")"));
    } else {
        world.log().info("Null"); // a callback bound to no object
    }
    // Comes after the log line, so the target is on record before its callbacks run.
    response.invoke();
}

} // namespace game

ROOMQUEST_REGISTER(game::RandomEventStateBehavior, "RandomEventStateBehavior") {
    using game::RandomEventStateBehavior;
    t.base<engine::StateHook>();
    t.field("response", &RandomEventStateBehavior::response);
    t.op("CheckRandom", &RandomEventStateBehavior::CheckRandom);
}
