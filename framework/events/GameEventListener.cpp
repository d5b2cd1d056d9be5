/*
 * Connects events to their responses while the component is enabled. A raise reaches the pack,
 * which passes itself to its component; that one reads the delay and either invokes Response at
 * once or starts a routine.
 */
#include "framework/events/GameEventListener.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <cmath>

namespace game {

void GameEventPack::OnEventRaised() {
    if (listener)
        listener->OnEventRaised(*this);
}

// An unwired delay is logged but its value is still used; only an infinite or NaN delay returns
// false and drops the answer.
bool GameEventListener::readDelay(const GameEventPack& pack, float& seconds) {
    if (!pack.delay.isWired())
        logWiringError(*this, "GameEventListener",
                       "a pack's delay reads a variable that is not set");
    seconds = pack.delay.Value();
    if (std::isfinite(seconds))
        return true;
    logWiringError(*this, "GameEventListener",
                   engine::cat("a pack's delay is ", seconds, " seconds; its answer is dropped"));
    return false;
}

void GameEventListener::OnEventRaised(GameEventPack& pack) {
    float seconds = 0;
    if (!readDelay(pack, seconds))
        return;
    if (seconds != 0)
        startRoutine(DelayedInvoke(pack));
    else
        pack.Response.invoke();
}

engine::Routine GameEventListener::DelayedInvoke(GameEventPack& pack) {
    float seconds = 0;
    // The delay is read again here, and this second reading sets the wait.
    if (!readDelay(pack, seconds))
        co_return;
    co_await engine::WaitSeconds(seconds);
    pack.Response.invoke();
}

void GameEventListener::onEnable() {
    for (auto& pack : eventPacks) {
        // Set before registering, because a pack without its listener ignores raises.
        pack.listener = this;
        // The event keeps the pack's address, so eventPacks must not reallocate while registered.
        if (pack.Event)
            pack.Event->RegisterListener(&pack);
    }
}

void GameEventListener::onDisable() {
    // Waiting routines hold references to packs, so they end together with the registrations.
    stopAllRoutines();
    for (auto& pack : eventPacks)
        if (pack.Event)
            pack.Event->UnregisterListener(&pack);
}

} // namespace game

ROOMQUEST_REGISTER(game::GameEventPack, "GameEventPack") {
    t.field("Event", &game::GameEventPack::Event);
    t.field("delay", &game::GameEventPack::delay);
    t.field("Response", &game::GameEventPack::Response);
}

ROOMQUEST_REGISTER(game::GameEventListener, "GameEventListener") {
    t.field("eventPacks", &game::GameEventListener::eventPacks);
}
