#pragma once
// Invokes `onTimeIsTime` first `delay` seconds after its first frame, then every
// `interval` seconds, in scaled game time. The schedule restarts from the frame of
// each firing, so it fires at most once a frame and lateness is not made up.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"

namespace game {

class TimedEvent : public engine::Component {
public:
    float delay = 0;
    float interval = 1;
    engine::CallbackList<> onTimeIsTime;
    // When it fires next (scaled seconds since start).
    float nextTime = 0;

    void start() override;
    void update() override;
};

} // namespace game
