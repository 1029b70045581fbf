#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

// One live particle, in world space.
class Particle {
public:
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;

    float Fraction() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

// A spray of short-lived points, simulated on the CPU in world space so they stay behind when the
// node moves; the renderer draws each as a camera-facing quad that fades out over its life.
//
// Play emits `burstCount` particles at once, then `rate` per second for `duration` seconds (again
// and again when looping). Stop ends the emission and lets the particles live out; Clear removes
// them. Directions come from the engine's random generator, so a seeded run repeats.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1;
    int burstCount = 10;
    float rate = 0;  // particles per second after the burst
    float lifetime = 1;
    float speed = 5;
    float size = 0.5f;
    Color color = Color::White();
    float gravity = 0;  // downward acceleration, scene units per second squared
    int maxParticles = 1000;

    void Play();
    void Stop();
    void Clear();
    // Emitting: from Play until Stop or, when not looping, until `duration` has passed.
    bool IsPlaying() const { return playing_; }
    // Emitting or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    const std::vector<Particle>& Particles() const { return particles_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    // Ages, moves and expires the particles, then emits. Update calls it every frame.
    void Simulate(float dt);

    void Awake() override;
    void Update(float dt) override { Simulate(dt); }

private:
    void Emit(int count);
    void Age(float dt);
    void EmitOverTime(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;  // seconds into the current pass of `duration`
    float pending_ = 0;   // fraction of a particle owed by `rate`
};

}  // namespace engine
