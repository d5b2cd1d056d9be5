#pragma once
// A state hook with no enter, update or exit step: CheckRandom, called from callback
// lists, runs `response` when a draw in [0, 1] falls below the chance.

#include "engine/animation/StateHook.h"
#include "engine/events/CallbackList.h"

namespace game {

class RandomEventStateBehavior : public engine::StateHookOf<RandomEventStateBehavior> {
public:
    engine::CallbackList<> response;

    // Draws r in [0, 1]; when r < chance, logs what the first callback of `response`
    // targets ("name (Type)"), then runs `response`. A response without callbacks
    // is an error line and nothing runs.
    void CheckRandom(float chance);
};

} // namespace game
