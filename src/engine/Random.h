#pragma once

#include <cstdint>

#include "engine/Singleton.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// The game's one random generator. PCG32 (O'Neill's XSH-RR variant) with our own mapping to
// ranges, so a seed gives the same draws on every platform and standard library; the standard
// distributions are implementation defined and would not.
class Random : public Singleton<Random> {
public:
    // Used until Seed is called, so a run without an explicit seed is reproducible too.
    static constexpr uint64_t kDefaultSeed = 0x70524E41444F2031ULL;

    Random() { Seed(kDefaultSeed); }

    void Seed(uint64_t seed);

    // The raw generator output, uniform over all 32-bit values.
    uint32_t NextUInt();

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends reachable.
    float Value();
    // True with probability p: never for p <= 0, always for p >= 1.
    bool Chance(float p);

    // Uniform over the disc / ball of radius 1, and over the sphere's surface.
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    uint64_t state_ = 0;
};

}  // namespace engine
