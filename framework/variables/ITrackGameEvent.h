#pragma once
// Something whose changes are announced through a callback list: the binders and
// conditions listen to any variable through this, without knowing its content type.

#include "engine/events/CallbackList.h"

namespace game {

class ITrackGameEvent {
public:
    virtual ~ITrackGameEvent() = default;
    // The list invoked after every change.
    virtual engine::CallbackList<>& GetEvent() = 0;
};

} // namespace game
