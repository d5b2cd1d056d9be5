/*
 * Measures real frame lengths and advances the scaled and unscaled clocks.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Ticks RealClock::nextDelta() {
    auto now = std::chrono::steady_clock::now();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count();
    // Set to the true time even when the result is clamped, so the excess of a stall is dropped,
    // not carried into the next frame.
    last_ = now;
    Ticks t = static_cast<Ticks>(static_cast<double>(ns) * (kTicksPerSecond / 1e9));
    return std::clamp<Ticks>(t, 0, kTicksPerSecond / 3);
}

void Time::advance(Ticks unscaledDelta) {
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    delta_ = timeScale_ == 1.0f
                 ? unscaledDelta
                 : static_cast<Ticks>(static_cast<double>(unscaledDelta) * timeScale_ + 0.5);
    time_ += delta_;
    ++frameCount_;
}

} // namespace engine
