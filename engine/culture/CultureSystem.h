#pragma once
// The world's culture service: the current culture, which follows the device's system
// language (read at every call, so a language change shows at once), and the local
// date and time now. Tests and scripted runs may pin the clock to a chosen date, from
// which "now" then moves on with the world's unscaled time.
//
//   const engine::Culture& c = engine::currentCulture(world);
//   std::string stamp = c.generalDateTime(engine::localNow(world));

#include "engine/culture/Culture.h"
#include "engine/culture/DateTime.h"
#include "engine/scene/World.h"

#include <optional>

namespace engine {

class CultureSystem : public WorldSystem {
public:
    explicit CultureSystem(World& world) : world_(world) {}

    const Culture& current() const;
    DateTime localNow() const;

    // From now on, "now" is `start` plus the unscaled time that passes in the world.
    void pinClock(const DateTime& start);
    // Back to the machine's clock.
    void unpinClock() { pinned_.reset(); }
    bool isPinned() const { return pinned_.has_value(); }

private:
    World& world_;
    std::optional<DateTime> pinned_;
    Ticks pinnedAt_ = 0;
};

inline const Culture& currentCulture(World& world) {
    return world.system<CultureSystem>().current();
}
inline DateTime localNow(World& world) {
    return world.system<CultureSystem>().localNow();
}

} // namespace engine
