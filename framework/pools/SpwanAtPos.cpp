/*
 * Picks a spawn point and instantiates the template with that point's position and rotation. The
 * turn is kept in actualIndex between calls, and only calls that are not random and have several
 * points read or move it.
 */
#include "framework/pools/SpwanAtPos.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

engine::SceneObject* SpwanAtPos::Spawn() {
    if (spawnPoints.empty() || !toSpawn)
        return nullptr;
    const int count = static_cast<int>(spawnPoints.size());
    int index = 0;
    // With a single point, index stays 0 and actualIndex is left alone, whatever it holds.
    if (count > 1) {
        if (isRandom) {
            index = world().random().range(0, count);
        } else {
            if (actualIndex < 0 || actualIndex >= count) {
                world().log().error(engine::cat("SpwanAtPos '", object().name(), "': actualIndex ",
                                                actualIndex, " is outside the ", count,
                                                " spawn points; taken modulo their number"));
                // The remainder keeps the sign of its left side in C++, hence the added count.
                // With 3 points, -1 gives (-1 + 3) % 3 = 2, and 7 gives (1 + 3) % 3 = 1.
                actualIndex = (actualIndex % count + count) % count;
            }
            index = actualIndex;
            // Moves on before the point is checked, so an unset point costs one call and does not
            // block the turn. With 3 points, 2 is followed by 6 % 3 = 0.
            actualIndex = (count + actualIndex + 1) % count;
        }
    }
    const engine::Ref<engine::SceneObject>& point = spawnPoints[static_cast<size_t>(index)];
    if (!point) {
        logWiringError(*this, "SpwanAtPos", engine::cat("spawn point ", index, " is not set"));
        return nullptr;
    }
    return world().instantiate(*toSpawn, point->transform().position(),
                               point->transform().rotation(), &transform());
}

} // namespace game

ROOMQUEST_REGISTER(game::SpwanAtPos, "SpwanAtPos") {
    using game::SpwanAtPos;
    t.field("toSpawn", &SpwanAtPos::toSpawn);
    t.field("spawnPoints", &SpwanAtPos::spawnPoints);
    t.field("isRandom", &SpwanAtPos::isRandom);
    t.field("actualIndex", &SpwanAtPos::actualIndex);
    t.op("Spawn", [](SpwanAtPos& s) { s.Spawn(); });
}
