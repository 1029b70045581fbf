/*
 * Runs a particle pool by hand: each Simulate first ages and moves what is alive, then emits what
 * the elapsed time has earned. Play resets the clock and the owed fraction but keeps particles
 * already in flight.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/scene/Node.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    pending_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Ageing comes first so that particles emitted in this step start at age 0, at the emission
    // point.
    Age(dt);
    if (playing_) EmitOverTime(dt);
}

// Velocity is updated before position: with gravity 10 and dt 0.5, a resting particle reaches -5
// and drops 2.5 in that step.
void ParticleSystem::Age(float dt) {
    const Vec3 fall{0, -gravity * dt, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::EmitOverTime(float dt) {
    const float before = playTime_;
    playTime_ += dt;
    const bool passEnded = duration <= 0 || playTime_ >= duration;
    // The last step of a single pass earns only the time left: duration 1, 0.75 already played and
    // dt 0.5 gives 0.25 seconds.
    const float emittingTime = passEnded && !looping ? std::max(0.0f, duration - before) : dt;
    pending_ += rate * emittingTime;
    // The fraction is carried over: rate 5 with dt 0.5 owes 2.5, so 2 are emitted now and 3 next
    // time.
    const int owed = static_cast<int>(std::floor(pending_));
    pending_ -= static_cast<float>(owed);
    Emit(owed);
    if (!passEnded) return;
    // A duration of zero or less ends here even when looping, which also keeps fmod from dividing
    // by zero.
    if (!looping || duration <= 0) {
        playing_ = false;
        return;
    }
    playTime_ = std::fmod(playTime_, duration);
    Emit(burstCount);
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(0, maxParticles - ParticleCount());
    // Particles beyond the cap are dropped, not owed: with 995 of 1000 alive, a burst of 10 makes
    // 5.
    count = std::min(count, room);
    if (count <= 0) return;
    const Vec3 origin = node().Position();
    auto& random = Random::Instance();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = random.OnUnitSphere() * speed;
        p.lifetime = lifetime;
        particles_.push_back(p);
    }
}

}  // namespace engine
