/*
 * Turns raised events into new scene objects. onEnable points each pack back at this component and
 * registers it with its event; a raise reaches the pack, which passes itself to the listener, and
 * that calls Spawn at once or through delayedSpawn. onDisable takes the packs off their events
 * again.
 */
#include "framework/pools/SpawnEventListener.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <cmath>

namespace game {

void SpawnEventPack::OnEventRaised() {
    if (listener)
        listener->OnEventRaised(*this);
}

void SpawnEventListener::OnEventRaised(SpawnEventPack& pack) {
    if (!std::isfinite(pack.delay)) {
        logWiringError(
            *this, "SpawnEventListener",
            engine::cat("a pack's delay is ", pack.delay, " seconds; nothing is created"));
        return;
    }
    // A zero delay creates the object inside the raise itself; any other finite value goes through
    // a routine.
    if (pack.delay != 0)
        startRoutine(delayedSpawn(pack, pack.delay));
    else
        Spawn(pack);
}

engine::Routine SpawnEventListener::delayedSpawn(SpawnEventPack& pack, float seconds) {
    co_await engine::WaitSeconds(seconds);
    // The pack is held by reference, so its template, position and rotation are read after the
    // wait and not as they were at the raise.
    Spawn(pack);
}

engine::SceneObject* SpawnEventListener::Spawn(const SpawnEventPack& pack) {
    if (!pack.spawnTemplate)
        return nullptr;
    if (!pack.position.isWired() || !pack.rotation.isWired()) {
        logWiringError(*this, "SpawnEventListener",
                       "a pack's position or rotation reads a variable that is not set");
        return nullptr;
    }
    engine::Vec3 at = pack.position.Value();
    // Only the listener's position is added, not its rotation: an offset of (1, 0, 0) with the
    // listener at (5, 2, 0) gives (6, 2, 0).
    if (!pack.worldSpace)
        at += transform().position();
    engine::SceneObject* o =
        world().instantiate(*pack.spawnTemplate, at, engine::Quat::euler(pack.rotation.Value()));
    if (o && pack.parented)
        o->transform().setParent(&transform().root());
    return o;
}

void SpawnEventListener::onEnable() {
    for (auto& pack : eventPacks) {
        pack.listener = this;
        // The event is given the address of the vector's element, so eventPacks must not be
        // resized while the component is enabled.
        if (pack.Event && pack.spawnTemplate)
            pack.Event->RegisterListener(&pack);
    }
}

void SpawnEventListener::onDisable() {
    for (auto& pack : eventPacks)
        if (pack.Event)
            pack.Event->UnregisterListener(&pack);
}

} // namespace game

ROOMQUEST_REGISTER(game::SpawnEventPack, "SpawnEventPack") {
    using game::SpawnEventPack;
    t.field("Event", &SpawnEventPack::Event);
    t.field("spawnTemplate", &SpawnEventPack::spawnTemplate);
    t.field("worldSpace", &SpawnEventPack::worldSpace);
    t.field("position", &SpawnEventPack::position);
    t.field("rotation", &SpawnEventPack::rotation);
    t.field("parented", &SpawnEventPack::parented);
    t.field("delay", &SpawnEventPack::delay);
}

ROOMQUEST_REGISTER(game::SpawnEventListener, "SpawnEventListener") {
    t.field("eventPacks", &game::SpawnEventListener::eventPacks);
}
