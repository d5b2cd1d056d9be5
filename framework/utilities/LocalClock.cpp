/*
 * Takes one clock reading and derives both the text and the ticks from it.
 */
#include "framework/utilities/LocalClock.h"

#include "engine/culture/CultureSystem.h"

namespace game {

LocalStamp localStamp(engine::World& world) {
    const engine::DateTime now = engine::localNow(world);
    return {engine::Culture::sortable(now), now.ticks()};
}

} // namespace game
