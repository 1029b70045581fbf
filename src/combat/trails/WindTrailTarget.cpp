/*
 * Picks a random landing point on the enemy's side of a tornado. Both public pickers pass their
 * measurements to Draw, which does the work and also returns the values it used.
 */
#include "combat/trails/WindTrailTarget.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/math/Quat.h"

namespace combat {

engine::Vec3 WindTrailTarget::GetHorizontalDir(engine::Vec3 center, engine::Vec3 target) {
    const engine::Vec3 v{target.x - center.x, 0.0f, target.z - center.z};
    if (v.SqrLength() < 1e-10f) return {0, 0, 1};
    const float length = v.Length();
    return length > 1e-5f ? v / length : engine::Vec3::Zero();
}

// Turns the flat direction to the enemy by up to 35 degrees either way, then goes out by the
// radius and up from center by the drawn height. A heightBase of 10 gives heights from 1.8 to 7.2.
// The 0.5 minimums keep a tiny or zero-sized body from collapsing the target onto its center.
WindTrailTarget::Drawn WindTrailTarget::Draw(engine::Vec3 center, float heightBase, float radius,
                                             engine::Vec3 enemyPos) {
    engine::Random& random = engine::Random::Instance();
    engine::Vec3 dir = GetHorizontalDir(center, enemyPos);
    const float angle = random.Range(-WIND_TRAIL_FACE_ANGLE, WIND_TRAIL_FACE_ANGLE);
    dir = engine::Quat::AngleAxis(angle, engine::Vec3::Up()) * dir;
    Drawn drawn;
    drawn.center = center;
    drawn.heightBase = std::max(heightBase, 0.5f);
    drawn.height = random.Range(drawn.heightBase * WIND_TRAIL_HEIGHT_MIN_RATE, drawn.heightBase * WIND_TRAIL_HEIGHT_MAX_RATE);
    drawn.radius = std::max(radius, 0.5f);
    drawn.result = center + dir * drawn.radius + engine::Vec3{0, drawn.height, 0};
    return drawn;
}

engine::Vec3 WindTrailTarget::GetRandomCylinderSurfacePos(const TornadoBody& body, engine::Vec3 enemyPos) {
    return Draw(body.position, body.height, body.radius, enemyPos).result;
}

engine::Vec3 WindTrailTarget::GetRandomFallbackBodyPos(engine::Vec3 center, float size, engine::Vec3 enemyPos) {
    return Draw(center, size, size, enemyPos).result;
}

}  // namespace combat
