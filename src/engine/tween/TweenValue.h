#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// Four floats hold every value a tween animates: a float (x), a Vec3 (x, y, z), a Color
// (r, g, b, a in x, y, z, w) or a Quat, so one tween record serves them all.
struct TweenValue {
    float x = 0, y = 0, z = 0, w = 0;

    static constexpr TweenValue Of(float v) { return {v, 0, 0, 0}; }
    static constexpr TweenValue Of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
    static constexpr TweenValue Of(Color c) { return {c.r, c.g, c.b, c.a}; }
    static constexpr TweenValue Of(Quat q) { return {q.x, q.y, q.z, q.w}; }

    constexpr float AsFloat() const { return x; }
    constexpr Vec3 AsVec3() const { return {x, y, z}; }
    constexpr Color AsColor() const { return {x, y, z, w}; }
    constexpr Quat AsQuat() const { return {x, y, z, w}; }

    constexpr TweenValue operator+(const TweenValue& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr TweenValue operator-(const TweenValue& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr TweenValue operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const TweenValue&) const = default;

    // a * (1 - t) + b * t rather than a + (b - a) * t: it gives exactly a at 0 and exactly b at 1.
    static constexpr TweenValue Lerp(const TweenValue& a, const TweenValue& b, float t) {
        const float s = 1.0f - t;
        return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t};
    }
};

}  // namespace engine
