#pragma once
// Creates a template at one of several spawn points, as a child of the spawner: in
// turn (0, 1, 2, 0 ...) or, when isRandom, at a point drawn uniformly.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

#include <vector>

namespace game {

class SpwanAtPos : public engine::Component {
public:
    engine::ObjectTemplate* toSpawn = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    bool isRandom = false;
    // The next point in turn.
    int actualIndex = 0;

    // Nothing without points or template. Returns the new object (for code).
    engine::SceneObject* Spawn();
};

} // namespace game
