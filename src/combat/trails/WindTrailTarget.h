#pragma once

#include "combat/CityLink.h"
#include "engine/math/Vec3.h"

namespace combat {

// Where a wind trail lands on a fight tornado: a random point on the side of the tornado's
// funnel that faces the enemy, between 18 % and 72 % of its height.
struct WindTrailTarget {
    static constexpr float WIND_TRAIL_FACE_ANGLE = 35.0f;
    static constexpr float WIND_TRAIL_HEIGHT_MIN_RATE = 0.18f;
    static constexpr float WIND_TRAIL_HEIGHT_MAX_RATE = 0.72f;

    // The flat direction from center to target; (0, 0, 1) when they share a vertical line.
    static engine::Vec3 GetHorizontalDir(engine::Vec3 center, engine::Vec3 target);
    // A point on the funnel facing enemyPos.
    static engine::Vec3 GetRandomCylinderSurfacePos(const TornadoBody& body, engine::Vec3 enemyPos);
    // The same without a body: a funnel of height and radius `size` (at least 0.5) standing at
    // center.
    static engine::Vec3 GetRandomFallbackBodyPos(engine::Vec3 center, float size, engine::Vec3 enemyPos);

    // The drawn pieces of one point, for the debug log.
    struct Drawn {
        engine::Vec3 center;
        float heightBase = 0;
        float height = 0;
        float radius = 0;
        engine::Vec3 result;
    };
    static Drawn Draw(engine::Vec3 center, float heightBase, float radius, engine::Vec3 enemyPos);
};

}  // namespace combat
