#pragma once
// An asset that answers an event for the whole run: when it is enabled it adds to the
// event's delegate chain a callback that invokes `response`. It never leaves; since
// delegates run after listener objects, its response follows the immediate answers
// of every component listener.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"
#include "framework/events/GameEvent.h"

namespace game {

class GlogalGameEventListener : public engine::Asset {
public:
    GameEvent* gameEvent = nullptr;
    engine::CallbackList<> response;

    void onEnable() override;

private:
    bool registered_ = false;
};

} // namespace game
