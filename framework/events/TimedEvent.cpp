/*
 * Keeps one due time, set in start and compared with scaled time on each update.
 */
#include "framework/events/TimedEvent.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace game {

void TimedEvent::start() {
    nextTime = world().time().time() + delay;
}

void TimedEvent::update() {
    float now = world().time().time();
    if (now >= nextTime) {
        // Counted from now: due at 5.0 but reached at 5.3, an interval of 1 gives 6.3.
        nextTime = now + interval;
        onTimeIsTime.invoke();
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::TimedEvent, "TimedEvent") {
    t.field("delay", &game::TimedEvent::delay);
    t.field("interval", &game::TimedEvent::interval);
    t.field("onTimeIsTime", &game::TimedEvent::onTimeIsTime);
}
