#pragma once
// Scene wiring of events: while enabled, each pack of `eventPacks` follows its event
// and answers every raise with its Response, at once or after its delay. Each raise
// with a delay starts its own routine; disabling the component drops every answer
// not yet given. The packs must not be replaced while the component is enabled.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "framework/events/GameEventPack.h"

#include <vector>

namespace game {

class GameEventListener : public engine::Component {
public:
    std::vector<GameEventPack> eventPacks;

    // A raise of `pack`'s event.
    void OnEventRaised(GameEventPack& pack);
    // Waits the pack's delay in scaled time, then invokes its Response.
    engine::Routine DelayedInvoke(GameEventPack& pack);

    void onEnable() override;
    void onDisable() override;

private:
    bool readDelay(const GameEventPack& pack, float& seconds);
};

} // namespace game
