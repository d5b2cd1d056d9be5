#pragma once
// One event a GameEventListener follows, with the answer it gives: Response, at once
// or `delay` seconds of scaled time after each raise.

#include "engine/events/CallbackList.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IEventListener.h"
#include "framework/variables/FloatReference.h"

namespace game {

class GameEventListener;

class GameEventPack final : public IEventListener {
public:
    GameEvent* Event = nullptr;
    FloatReference delay;
    engine::CallbackList<> Response;
    // The owning component, set when it is enabled; until then raises are ignored.
    GameEventListener* listener = nullptr;

    void OnEventRaised() override;
};

} // namespace game
