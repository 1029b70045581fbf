#include "engine/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream (PCG's sequence 54): the seed alone picks the sequence.
constexpr uint64_t kIncrement = (54ULL << 1) | 1ULL;
// Draws use 24 bits, the precision of a float, so every mapped value is exact.
constexpr float kTwoPow24 = 16777216.0f;
}  // namespace

void Random::Seed(uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the low values that would make some results one draw more likely than others.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r = NextUInt();
    while (r < threshold) r = NextUInt();
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8) / (kTwoPow24 - 1.0f); }

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding of the sum must not step outside the interval.
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

bool Random::Chance(float p) { return static_cast<float>(NextUInt() >> 8) < p * kTwoPow24; }

// Rejection sampling rather than angles: it needs no sin or cos, whose last bits differ between
// math libraries, so points stay the same everywhere.
Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        const float sq = p.SqrLength();
        // Points near the centre have too few bits of direction left to normalise well.
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

}  // namespace engine
