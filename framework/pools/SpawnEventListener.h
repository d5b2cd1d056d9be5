#pragma once
// Creates templates when events are raised: each pack follows its event while the
// component is enabled and, at each raise (after its delay, when not 0), creates its
// template at its position (world, or an offset from the listener) with its Euler
// rotation, optionally under the root of the listener's hierarchy. Packs without an
// event or a template are ignored.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IEventListener.h"
#include "framework/variables/Vector3Reference.h"

#include <vector>

namespace game {

class SpawnEventListener;

class SpawnEventPack final : public IEventListener {
public:
    GameEvent* Event = nullptr;
    engine::ObjectTemplate* spawnTemplate = nullptr;
    bool worldSpace = true;
    Vector3Reference position;
    Vector3Reference rotation;
    bool parented = false;
    float delay = 0;
    // The owning component, set when it is enabled; until then raises are ignored.
    SpawnEventListener* listener = nullptr;

    void OnEventRaised() override;
};

class SpawnEventListener : public engine::Component {
public:
    std::vector<SpawnEventPack> eventPacks;

    void OnEventRaised(SpawnEventPack& pack);
    // Creates the pack's template now; returns it (for code).
    engine::SceneObject* Spawn(const SpawnEventPack& pack);

    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine delayedSpawn(SpawnEventPack& pack, float seconds);
};

} // namespace game
