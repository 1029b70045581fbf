/*
 * Provides the 3D value type that the quaternion, damping and collider code works on. Operators
 * return new values, and only the compound assignments change the object. Helpers that divide by a
 * length first handle a vector too short to have a direction, so a zero vector does not spread
 * NaN.
 */
#pragma once

#include <cmath>

namespace engine {

// Y up, x to the right, z forward (left-handed), in scene units.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // There is no range check: any index other than 0 or 1 reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        const float len = Length();
        // A vector this short becomes exactly zero; Quat::AngleAxis and Quat::LookRotation rely on
        // that when they compare the squared length with 0.
        return len > 1e-5f ? *this / len : Vec3{};
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign. Cross(Up(), Forward()) is Right(), the order that
    // LookRotation uses.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        const Vec3 d = target - current;
        const float len = d.Length();
        // Returning target itself avoids both overshoot and rounding drift on arrival. From the
        // origin to (3, 4, 0) with maxDelta 2, the length is 5 and the step is (1.2, 1.6, 0).
        if (len <= maxDelta || len < 1e-7f) return target;
        return current + d / len * maxDelta;
    }
    static Vec3 ClampLength(Vec3 v, float maxLength) {
        const float sq = v.SqrLength();
        // Comparing squares skips the root for vectors within the limit. An infinite limit returns
        // v as it is, which SmoothDamp needs for its default maxSpeed.
        if (sq <= maxLength * maxLength) return v;
        return v / std::sqrt(sq) * maxLength;
    }
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
        const float sq = normal.SqrLength();
        if (sq < 1e-12f) return v;
        // Dividing by the squared length lets normal have any length: (1, 2, 0) with normal (0, 2,
        // 0) gives (1, 0, 0).
        return v - normal * (Dot(v, normal) / sq);
    }
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vec3 from, Vec3 to);
    // Angle in degrees from `from` to `to`, signed by the turn about `axis` (-180..180).
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace engine
