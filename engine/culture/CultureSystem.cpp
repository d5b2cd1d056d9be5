/*
 * Picks the culture from the device language at each call and gives the local time from the
 * machine's clock or a pinned start.
 */
#include "engine/culture/CultureSystem.h"

namespace engine {

const Culture& CultureSystem::current() const {
    return Culture::forLanguage(world_.device().systemLanguage());
}

void CultureSystem::pinClock(const DateTime& start) {
    pinned_ = start;
    pinnedAt_ = world_.time().unscaledTimeTicks();
}

DateTime CultureSystem::localNow() const {
    if (!pinned_)
        return DateTime::localNow();
    // Engine ticks (1/705,600,000 s) to 100-ns ticks: x 10,000,000 / 705,600,000.
    const Ticks elapsed = world_.time().unscaledTimeTicks() - pinnedAt_;
    // Dividing before multiplying keeps long spans from overflowing; one second, 705,600,000,
    // gives 100,000 * 100 = 10,000,000.
    const int64_t span = elapsed / 7056 * 100 + elapsed % 7056 * 100 / 7056;
    auto t = pinned_->addTicks(span);
    return t ? *t : *pinned_;
}

} // namespace engine
