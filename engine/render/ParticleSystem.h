#pragma once
// A particle emitter. Playing, it emits `rateOverTime` particles a second and the
// burst at the start of each cycle, for `duration` seconds (again and again when
// looping); particles start at the object's position (within `shapeRadius`), fly in a
// random direction at the start speed, fall with `gravity`, and die after their
// lifetime. Stop ends the emission and lets living particles run out (or clears
// them). Emit(n) emits at once, playing or not. Particles live in world space and
// advance with the frame's scaled time, after every update.

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Material;

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color = Color::white();
    };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    MinMaxCurve startLifetime{1.0f};
    MinMaxCurve startSpeed{1.0f};
    MinMaxCurve startSize{0.1f};
    Color startColor = Color::white();
    float gravity = 0;
    float rateOverTime = 10;
    int burstCount = 0;
    float shapeRadius = 0;
    int maxParticles = 1000;
    int sortingOrder = 0;
    Material* material = nullptr;

    void play();
    // Stops emitting; with clear the living particles go too.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    void emit(int count);

    // Emitting now.
    bool isEmitting() const { return emitting_; }
    // Emitting or with particles alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the present cycle.
    float time() const { return static_cast<float>(ticksToSeconds(cycleTime_)); }

    void awake() override;
    void lateUpdate() override;

private:
    void spawn();
    std::vector<Particle> particles_;
    bool emitting_ = false;
    Ticks cycleTime_ = 0;
    double emitDebt_ = 0;
};

} // namespace engine
