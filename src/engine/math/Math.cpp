/*
 * Implements the vector, quaternion, colour and damping operations that the math headers only
 * declare. The functions keep no state of their own; the damping ones carry theirs in the caller's
 * velocity, which has to be passed back on the next call. Quaternion builders return the identity
 * when a direction is too short to normalise, and the quaternion interpolators clamp t and take
 * the shorter arc. Colour texts go through bytes in both directions, so they hold 8 bits per
 * channel.
 */
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"

namespace engine {

using math::kDeg2Rad;
using math::kRad2Deg;

float Vec3::Angle(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(from.SqrLength() * to.SqrLength());
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return std::acos(math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float angle = Angle(from, to);
    // The side of axis on which the cross product falls gives the sign: right to up about forward
    // is +90, up to right is -90. A dot product of 0, as for opposite vectors, leaves the angle
    // positive.
    return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    if (n.SqrLength() == 0) return Identity();
    const float half = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

namespace {
float WrapDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here. For a tiny negative value the sum
    // can round to 360 itself, which the next step turns into 0.
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // In double, normalising too: near x = +-90 degrees the Y and Z angles come from entries that
    // shrink with cos(x), and float rounding there would turn the recovered rotation by up to a degree.
    const double norm = std::sqrt(double{x} * x + double{y} * y + double{z} * z + double{w} * w);
    if (norm < 1e-12) return Vec3::Zero();
    const double qx = x / norm, qy = y / norm, qz = z / norm, qw = w / norm;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    const double r02 = 2 * (qx * qz + qw * qy);
    const double r22 = 1 - 2 * (qx * qx + qy * qy);
    const double r12 = 2 * (qy * qz - qw * qx);
    const double r10 = 2 * (qx * qy + qw * qz);
    const double r11 = 1 - 2 * (qx * qx + qz * qz);
    const double r00 = 1 - 2 * (qy * qy + qz * qz);
    const double r20 = 2 * (qx * qz - qw * qy);

    // r10 and r11 are cos(x) times sin(z) and cos(z), so hypot gives cos(x) without its sign. X
    // therefore lies in -90..90 before wrapping, and Euler(100, 0, 0) reads back as about (80,
    // 180, 180), the same rotation.
    const double cosX = std::hypot(r10, r11);
    const double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX < 1e-7) {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        ey = std::atan2(-r20, r00);
        ez = 0;
    } else {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    auto degrees = [](double radians) {
        return WrapDegrees(static_cast<float>(radians * (180.0 / 3.14159265358979323846)));
    };
    return {degrees(ex), degrees(ey), degrees(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.SqrLength() == 0) {
        // Up parallel to forward: pick any perpendicular right.
        r = Vec3::Cross(std::fabs(f.y) < 0.9f ? Vec3::Up() : Vec3::Right(), f).Normalized();
    }
    const Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Each branch first finds a component well away from 0, since s, four times that component,
    // divides the others. Looking along (0, 0, -1) with the default up gives the diagonal -1, 1,
    // -1, so the third branch runs with s = 4 and yields (0, 1, 0, 0), half a turn about Y.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized(), b = to.Normalized();
    const float d = Vec3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    // Opposite vectors have a cross product near zero, so the axis is built perpendicular to a:
    // from Right, or from Up when a runs along x.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vec3 c = Vec3::Cross(a, b);
    // The lengths sin(angle) and 1 + cos(angle) stand in the same ratio as the half-angle sine and
    // cosine, so normalising is enough. Right to up gives (0, 0, 1, 1), a 90 degree turn about z.
    return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = math::Clamp01(t);
    // q and -q are the same rotation; flipping b on a negative dot product takes the shorter arc.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = math::Clamp01(t);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations would divide by a sine close to 0, so they go to Lerp. This also
    // keeps acos from seeing a value above 1.
    if (cosTheta > 0.9995f) return Lerp(a, b, t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // Above 0.999999 the result is exactly 0, so orientations less than about 0.16 degrees apart
    // count as equal, and RotateTowards then snaps to its goal.
    return d > 0.999999f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Color Color::Lerp(Color a, Color b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    unsigned rgba;
};
// Packed as 0xRRGGBBAA. Here green is the half-bright one, and lime matches Color::Green(). Keep
// the array size equal to the number of entries: a spare slot would hold a null name, which
// ParseHtml cannot compare.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},
}};

Color FromRgba(unsigned rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        for (const auto& named : kNamedColors) {
            if (EqualsIgnoreCase(text, named.name)) return FromRgba(named.rgba);
        }
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    std::array<int, 8> digits{};
    // This check must precede the loop, because digits has room for eight. A lone # has length 0
    // and is refused too.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Alpha starts at 255, so forms without alpha digits come out opaque.
    std::array<int, 4> bytes{0, 0, 0, 255};
    const bool shortForm = hex.size() <= 4;
    const size_t channels = shortForm ? hex.size() : hex.size() / 2;
    for (size_t c = 0; c < channels; ++c) {
        // A short digit is doubled, d * 16 + d = d * 17, so #F80 gives 255, 136, 0.
        bytes[c] = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
    }
    return Color{static_cast<float>(bytes[0]) / 255.0f, static_cast<float>(bytes[1]) / 255.0f,
                 static_cast<float>(bytes[2]) / 255.0f, static_cast<float>(bytes[3]) / 255.0f};
}

std::string Color::ToHtml(bool withAlpha) const {
    // Clamping keeps each channel within two hex digits, so the text always fits in buf. 0.5
    // scales to 127.5, rounds to 128 and prints as 80. No # is written, though ParseHtml needs
    // one.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(math::Clamp01(v) * 255.0f)); };
    char buf[10];
    if (withAlpha) {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    } else {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(r), byte(g), byte(b));
    }
    return buf;
}

namespace math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial. Going from 0 to 10 at rest, with smoothTime 1,
    // deltaTime 0.1 and no speed limit, x is 0.2 and decay about 0.819, so the call returns about
    // 0.17 and leaves velocity at about 3.28.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Speed is limited by treating the target as at most maxSpeed * smoothTime away; the infinite
    // default leaves the distance unchanged.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = Vec3::ClampLength(current - target, maxSpeed * smoothTime);
    const Vec3 clampedTarget = current - change;
    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = clampedTarget + (change + temp) * decay;
    // A positive dot product means that output has passed target as seen from current; it then
    // snaps to target and velocity becomes 0.
    if (Vec3::Dot(target - current, output - target) > 0) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Placing the target beside current gives the short way round: 350 to 10 runs as 350 to 370.
    // The result is not wrapped, so it can leave 0..360.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace math
}  // namespace engine
