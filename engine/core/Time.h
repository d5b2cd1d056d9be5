#pragma once
// Frame time. Time is kept in integer ticks of 1/705,600,000 s, a unit that every
// common frame rate (24, 25, 30, 48, 50, 60, 90, 100, 120, 144, 240 fps) and the
// 0.02 s physics step divide exactly: 60 frames of 1/60 s make exactly one second,
// so a wait of one second resumes on the 60th frame and not one frame late.

#include <chrono>
#include <cstdint>

namespace engine {

using Ticks = int64_t;
constexpr Ticks kTicksPerSecond = 705'600'000;

// Saturating: a NaN is zero, and magnitudes beyond about three centuries (infinities
// included) are held there, so a wait computed from bad data never overflows a sum
// of ticks.
inline Ticks secondsToTicks(double s) {
    constexpr double limit = 1e10;
    if (!(s == s))
        return 0;
    s = s > limit ? limit : s < -limit ? -limit : s;
    return static_cast<Ticks>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5));
}
inline double ticksToSeconds(Ticks t) {
    return static_cast<double>(t) / kTicksPerSecond;
}

// Where the world gets the length of each frame from.
class Clock {
public:
    virtual ~Clock() = default;
    // Unscaled length of the frame about to run.
    virtual Ticks nextDelta() = 0;
};

// A fixed frame rate, no real time involved: for tests and the headless runner.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double fps = 60.0) { setFrameRate(fps); }
    void setFrameRate(double fps) { delta_ = secondsToTicks(1.0 / (fps > 0 ? fps : 60.0)); }
    void setDelta(Ticks delta) { delta_ = delta; }
    Ticks delta() const { return delta_; }
    Ticks nextDelta() override { return delta_; }

private:
    Ticks delta_ = 0;
};

// The machine's monotonic clock: for the desktop player. Long stalls are clamped so
// that a frame never stands for more than a third of a second.
class RealClock : public Clock {
public:
    RealClock() : last_(std::chrono::steady_clock::now()) {}
    Ticks nextDelta() override;

private:
    std::chrono::steady_clock::time_point last_;
};

class Time {
public:
    // Scaled seconds since start, of the current frame.
    float time() const { return static_cast<float>(ticksToSeconds(time_)); }
    double timeAsDouble() const { return ticksToSeconds(time_); }
    Ticks timeTicks() const { return time_; }
    float deltaTime() const { return static_cast<float>(ticksToSeconds(delta_)); }
    Ticks deltaTicks() const { return delta_; }
    float unscaledTime() const { return static_cast<float>(ticksToSeconds(unscaledTime_)); }
    Ticks unscaledTimeTicks() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return static_cast<float>(ticksToSeconds(unscaledDelta_)); }
    long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // The physics step, 0.02 s of scaled time.
    static constexpr Ticks kFixedStep = kTicksPerSecond / 50;
    float fixedDeltaTime() const { return static_cast<float>(ticksToSeconds(kFixedStep)); }
    Ticks fixedTimeTicks() const { return fixedTime_; }

    // Called by the world at the start of each frame.
    void advance(Ticks unscaledDelta);
    // Called by the world for each physics step it runs.
    void advanceFixed() { fixedTime_ += kFixedStep; }

private:
    Ticks time_ = 0;
    Ticks delta_ = 0;
    Ticks unscaledTime_ = 0;
    Ticks unscaledDelta_ = 0;
    Ticks fixedTime_ = 0;
    long frameCount_ = 0;
    float timeScale_ = 1.0f;
};

} // namespace engine
