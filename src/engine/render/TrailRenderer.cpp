/*
 * Keeps a moving node's recent positions as an ageing list and works out the ribbon's width and
 * colour along it.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/Node.h"

namespace engine {

float TrailRenderer::WidthAt(float fraction) const {
    const float t = math::Clamp01(fraction);
    if (widthKeys.empty()) return math::Lerp(startWidth, endWidth, t);
    if (widthKeys.size() == 1) return widthKeys.front();
    const float scaled = t * static_cast<float>(widthKeys.size() - 1);
    // Capping at size - 2 keeps i + 1 valid at the tail: with 3 keys and t = 1, scaled is 2, i is
    // 1 and the blend is 1.
    const size_t i = std::min(static_cast<size_t>(scaled), widthKeys.size() - 2);
    return math::Lerp(widthKeys[i], widthKeys[i + 1], scaled - static_cast<float>(i));
}

Color TrailRenderer::ColorAt(float fraction) const { return Color::Lerp(color, endColor, math::Clamp01(fraction)); }

void TrailRenderer::Advance(float dt) {
    for (TrailPoint& p : points_) p.age += std::max(0.0f, dt);
    std::erase_if(points_, [this](const TrailPoint& p) { return p.age > time; });
    if (!emitting) return;
    const Vec3 here = node().Position();
    // Expiry ran first, so a still node gets a new point once its last has aged out.
    if (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, 0});
    }
}

}  // namespace engine
