/*
 * Computes the offsets and points that shake, punch and path tweens follow, as functions of a
 * fraction t. Shakes and paths must be built first: BuildShake fills points with random offsets
 * for ShakeOffset, and BuildPath adds the start and fills lengths for PathPoint. PunchOffset needs
 * no preparation and works from the settings alone. Only the build steps write to the TweenShape,
 * so evaluating it again at the same t gives the same result.
 */
#include "engine/tween/TweenShape.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"

namespace engine {
namespace {

// Catmull-Rom segments are measured in this many straight pieces; enough for even speed on the
// gentle curves game paths use.
constexpr int kSamplesPerCurvedSegment = 16;

// Which axes a shake of this strength may use: a flat shake (z strength 0) stays in its plane.
Vec3 AxisMask(Vec3 amount) {
    return {amount.x != 0 ? 1.0f : 0.0f, amount.y != 0 ? 1.0f : 0.0f, amount.z != 0 ? 1.0f : 0.0f};
}

Vec3 FirstAxisOf(Vec3 mask) {
    if (mask.x != 0) return Vec3::Right();
    if (mask.y != 0) return Vec3::Up();
    return mask.z != 0 ? Vec3::Forward() : Vec3::Zero();
}

Vec3 InPlane(Vec3 direction, Vec3 mask) {
    // The mask zeroes the unused axes. If nothing is left, as when a direction along z meets a
    // flat mask, the first usable axis stands in; an all-zero mask gives zero.
    const Vec3 d = Vec3::Scale(direction, mask).Normalized();
    return d.SqrLength() > 0 ? d : FirstAxisOf(mask);
}

// Roughly back the way the last shake went, turned by up to `spread` degrees, so the shake
// vibrates instead of wandering off.
Vec3 NextDirection(Vec3 previous, float spread, Vec3 mask) {
    Random& random = Random::Instance();
    Vec3 axis = Vec3::Cross(previous, random.OnUnitSphere()).Normalized();
    // A random pick parallel to `previous` has a zero cross product and gives no axis to turn
    // about.
    if (axis.SqrLength() == 0) axis = Vec3::Cross(previous, Vec3::Up()).Normalized();
    const float angle = random.Range(-spread, spread);
    return InPlane(Quat::AngleAxis(angle, axis) * -previous, mask);
}

int SegmentCount(const TweenShape& shape) { return static_cast<int>(shape.points.size()) - 1; }
int SamplesPerSegment(const TweenShape& shape) {
    return shape.pathType == PathType::CatmullRom ? kSamplesPerCurvedSegment : 1;
}

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vec3 SegmentPoint(const TweenShape& shape, int segment, float u) {
    const std::vector<Vec3>& p = shape.points;
    const int last = SegmentCount(shape);
    const Vec3 a = p[segment];
    const Vec3 b = p[segment + 1];
    if (shape.pathType == PathType::Linear) return Vec3::LerpUnclamped(a, b, u);
    // Mirrored ghost points at the ends make the curve leave the start and reach the end heading
    // along the first and last legs.
    const Vec3 before = segment > 0 ? p[segment - 1] : a * 2.0f - b;
    const Vec3 after = segment + 1 < last ? p[segment + 2] : b * 2.0f - a;
    return CatmullRom(before, a, b, after, u);
}

Vec3 SamplePoint(const TweenShape& shape, int sample) {
    const int per = SamplesPerSegment(shape);
    const int segment = sample / per;
    // The final sample falls one past the last segment: with 2 curved segments, sample 32 gives
    // segment 2, which has no end point. Sample 20 gives segment 1 at u = 0.25.
    if (segment >= SegmentCount(shape)) return shape.points.back();
    return SegmentPoint(shape, segment, static_cast<float>(sample % per) / static_cast<float>(per));
}

}  // namespace

void BuildShake(TweenShape& shape, float duration) {
    // At least 2 segments, so that one drawn offset lies between the zero ends. 0.5 s at vibrato
    // 10 gives 5 segments: 6 points, 4 of them drawn.
    const int shakes = std::max(2, static_cast<int>(std::lround(duration * static_cast<float>(shape.vibrato))));
    shape.points.assign(static_cast<size_t>(shakes) + 1, Vec3::Zero());
    const Vec3 mask = AxisMask(shape.amount);
    const float spread = math::Clamp(shape.randomness, 0.0f, 180.0f);
    Vec3 direction = InPlane(Random::Instance().OnUnitSphere(), mask);
    for (int k = 1; k < shakes; ++k) {
        if (k > 1) direction = NextDirection(direction, spread, mask);
        // With 5 segments the drawn offsets are scaled by 0.8, 0.6, 0.4 and 0.2.
        const float fade = shape.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(shakes) : 1.0f;
        shape.points[static_cast<size_t>(k)] = Vec3::Scale(direction, shape.amount) * fade;
    }
}

Vec3 ShakeOffset(const TweenShape& shape, float t) {
    const int segments = SegmentCount(shape);
    // The form !(t > 0) also catches NaN; a shape without points has no segments and gives no
    // offset.
    if (segments < 1 || t >= 1.0f || !(t > 0.0f)) return Vec3::Zero();
    // With 5 segments, t = 0.5 gives 2.5: halfway between offsets 2 and 3.
    const float along = t * static_cast<float>(segments);
    const int index = std::min(static_cast<int>(along), segments - 1);
    const auto i = static_cast<size_t>(index);
    return Vec3::LerpUnclamped(shape.points[i], shape.points[i + 1], along - static_cast<float>(index));
}

Vec3 PunchOffset(const TweenShape& shape, float t, float duration) {
    if (t >= 1.0f || !(t > 0.0f)) return Vec3::Zero();
    // At least one full swing, so a very short punch or a vibrato of 0 still moves.
    const float swings = std::max(1.0f, static_cast<float>(shape.vibrato) * duration);
    float wave = std::sin(2.0f * math::kPi * swings * t);
    // Negative half-waves are the swing past the start: elasticity 0 removes them, 1 keeps them
    // whole.
    if (wave < 0) wave *= math::Clamp01(shape.elasticity);
    return shape.amount * ((1.0f - t) * wave);
}

void BuildPath(TweenShape& shape, Vec3 start) {
    // The waypoints must already be in points, and a path may be built only once: a second call
    // would add another start.
    shape.points.insert(shape.points.begin(), start);
    // A start and 2 waypoints make 2 segments: 2 samples when linear, 32 when curved.
    const int samples = SegmentCount(shape) * SamplesPerSegment(shape);
    shape.lengths.assign(static_cast<size_t>(samples) + 1, 0.0f);
    Vec3 previous = start;
    for (int j = 1; j <= samples; ++j) {
        const Vec3 p = SamplePoint(shape, j);
        const auto i = static_cast<size_t>(j);
        shape.lengths[i] = shape.lengths[i - 1] + Vec3::Distance(previous, p);
        previous = p;
    }
}

Vec3 PathPoint(const TweenShape& shape, float t) {
    if (shape.points.empty()) return Vec3::Zero();
    // A path of zero length has no distance to divide, so it goes straight to its last point.
    if (shape.lengths.size() < 2 || t >= 1.0f || !(shape.lengths.back() > 0.0f)) return shape.points.back();
    if (!(t > 0.0f)) return shape.points.front();
    const float distance = t * shape.lengths.back();
    // The first length beyond the distance ends the piece we are in. Lengths {0, 3, 4} at t = 0.5
    // give distance 2 and index 1, so sample 0, two thirds along. The clamp keeps sample + 1 in
    // the table should rounding lift the distance to the full length.
    const auto upper = std::upper_bound(shape.lengths.begin(), shape.lengths.end(), distance);
    const auto sample = static_cast<size_t>(std::clamp<std::ptrdiff_t>(upper - shape.lengths.begin() - 1, 0,
                                                                        static_cast<std::ptrdiff_t>(shape.lengths.size()) - 2));
    const float span = shape.lengths[sample + 1] - shape.lengths[sample];
    const float within = span > 0 ? (distance - shape.lengths[sample]) / span : 0.0f;
    const int per = SamplesPerSegment(shape);
    const int segment = static_cast<int>(sample) / per;
    // On a curve, sample 20 with `within` 0.5 gives segment 1 and u = 4.5 / 16 = 0.28125.
    const float u = (static_cast<float>(static_cast<int>(sample) % per) + within) / static_cast<float>(per);
    return SegmentPoint(shape, segment, u);
}

}  // namespace engine
