#pragma once
// Hands its own scene object back to a PoolManager `delay` seconds of game time after
// each enable. Disabling stops the wait, so an object taken out again starts it anew.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "framework/pools/PoolManager.h"

namespace game {

class ReturnToPoolAfter : public engine::Component {
public:
    PoolManager* manager = nullptr;
    float delay = 0;

    // Returns the object to the manager now.
    void ReturnToPool();

    void onEnable() override;
    void onDisable() override { stopAllRoutines(); }

private:
    engine::Routine waitAndReturn(float seconds);
};

} // namespace game
