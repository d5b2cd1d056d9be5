/*
 * Simulates the emitter on the CPU, one step for each lateUpdate. Living particles move and expire
 * first; then, while emitting, the frame's ticks are split at cycle ends and turned into new
 * particles through a fractional debt. Bursts, the steady rate and outside calls all go through
 * emit, which enforces maxParticles. The emitting flag, cycle time and debt are reset together by
 * play, while stop ends emission without touching the other two.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Particles a second that an emitter may be given; content beyond it is refused.
constexpr float kMaxRate = 1e6f;

// A rate set from outside content (an operation, a script) is held to what content may give.
double emissionRate(float rate) {
    // std::clamp would let NaN through, so a rate that is not finite, infinity included, counts as
    // 0.
    return std::isfinite(rate) ? std::clamp(rate, 0.0f, kMaxRate) : 0.0;
}

} // namespace

void ParticleSystem::awake() {
    if (playOnAwake)
        play();
}

void ParticleSystem::play() {
    // Playing again while emitting neither restarts the cycle nor repeats the burst.
    if (emitting_)
        return;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles)
        particles_.clear();
}

void ParticleSystem::emit(int count) {
    // The count is read again for each particle, so a request stops part way once the limit is
    // reached; zero or a negative count spawns nothing.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i)
        spawn();
}

void ParticleSystem::spawn() {
    // The generator is the world's shared one: adding, dropping or reordering draws here shifts
    // the values that later draws get.
    Random& r = world().random();
    Particle p;
    float angle = r.range(0.0f, 2 * kPi);
    Vec3 dir{std::cos(angle), std::sin(angle), 0};
    // One direction serves both offset and velocity, so with a positive speed the particle flies
    // straight away from the centre.
    p.position = transform().position() + dir * (shapeRadius * r.value());
    p.velocity = dir * startSpeed.draw(r);
    p.lifetime = startLifetime.draw(r);
    p.size = startSize.draw(r);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::lateUpdate() {
    float dt = world().time().deltaTime();
    // Moving before emitting means a particle born in this frame stays at age 0 until the next
    // one, even if its lifetime is 0.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_)
        return;
    // A frame may span the end of a cycle: emit up to it, then go on with the next.
    // Time is counted in ticks so that a cycle ends on the frame that completes it.
    Ticks step = world().time().deltaTicks();
    Ticks cycle = secondsToTicks(duration);
    while (emitting_ && step > 0) {
        // With a 1 s cycle at 0.9 s, a 0.3 s frame uses 0.1 s, ends the cycle, and a looping
        // emitter spends the other 0.2 s in the next. A cycle of 0 ticks has no end, so the whole
        // step goes in one pass.
        Ticks used = cycle > 0 ? std::min(step, cycle - cycleTime_) : step;
        emitDebt_ += emissionRate(rateOverTime) * ticksToSeconds(used);
        // More than the emitter holds is never due at once.
        emitDebt_ = std::min(emitDebt_, static_cast<double>(std::max(maxParticles, 0)) + 1.0);
        // At 10 a second, a 0.25 s frame owes 2.5: two are emitted and 0.5 is carried over. The
        // small addend lets a sum that rounding left just under a whole number count as whole.
        int n = static_cast<int>(emitDebt_ + 1e-9);
        // The whole n leaves the debt even when emit turns some down at the limit, so refused
        // particles are dropped and not owed.
        emitDebt_ -= n;
        emit(n);
        cycleTime_ += used;
        step -= used;
        if (cycle > 0 && cycleTime_ >= cycle) {
            if (loop) {
                cycleTime_ = 0;
                emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
}

} // namespace engine

ROOMQUEST_REGISTER_ENUM(engine::MinMaxCurveMode, "MinMaxCurveMode",
                        {{"Constant", engine::MinMaxCurveMode::Constant},
                         {"TwoConstants", engine::MinMaxCurveMode::TwoConstants}});

ROOMQUEST_REGISTER(engine::MinMaxCurve, "MinMaxCurve") {
    using engine::MinMaxCurve;
    t.field("mode", &MinMaxCurve::mode);
    t.field("constant", &MinMaxCurve::constant);
    t.field("constantMin", &MinMaxCurve::constantMin);
    t.field("constantMax", &MinMaxCurve::constantMax);
}

ROOMQUEST_REGISTER(engine::ParticleSystem, "ParticleSystem") {
    using engine::ParticleSystem;
    t.field("duration", &ParticleSystem::duration);
    t.field("loop", &ParticleSystem::loop);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("gravity", &ParticleSystem::gravity);
    // Written as a test for the valid range so that NaN, which fails both comparisons, is refused
    // too.
    t.field("rateOverTime", &ParticleSystem::rateOverTime, [](float rate) {
        return rate >= 0 && rate <= engine::kMaxRate
                   ? std::string()
                   : engine::cat("expected a rate from 0 to 1000000 particles a second, found ",
                                 rate);
    });
    t.field("burstCount", &ParticleSystem::burstCount);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("sortingOrder", &ParticleSystem::sortingOrder);
    t.field("material", &ParticleSystem::material);
    t.op("Play", [](ParticleSystem& p) { p.play(); });
    // Uses stop's default, so living particles run out; Clear removes them but leaves emission
    // going.
    t.op("Stop", [](ParticleSystem& p) { p.stop(); });
    t.op("Clear", [](ParticleSystem& p) { p.clear(); });
    t.op("Emit", [](ParticleSystem& p, int n) { p.emit(n); });
}
