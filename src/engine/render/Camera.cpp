#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
}  // namespace

float Camera::PixelsPerWorldUnit(float depthAhead, float screenHeight) const {
    if (!(screenHeight > 0)) return 0;
    if (orthographic) return screenHeight / (2 * std::max(orthographicSize, 0.001f));
    if (!(depthAhead > 0)) return 0;
    const float halfSpread = std::tan(fieldOfView * kDegreesToRadians / 2);
    return halfSpread > 0 ? screenHeight / (2 * halfSpread * depthAhead) : 0;
}

int Camera::ScenePixels(int screenPixels) const {
    if (screenPixels <= 1) return std::max(screenPixels, 0);
    if (!(renderScale < 1)) return screenPixels;
    // A hair over the product, so 750 x 0.7 is 525 even where the float comes out just under.
    const double scaled = static_cast<double>(screenPixels) * static_cast<double>(renderScale) + 1e-3;
    return std::clamp(static_cast<int>(scaled), 1, screenPixels);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
    const Vec3 local = node().Rotation().Inverse() * (world - node().Position());
    const float perUnit = PixelsPerWorldUnit(local.z, screen.y);
    // Behind a perspective camera there is no sensible spot; the depth tells callers so.
    if (perUnit <= 0) return {screen.x / 2, screen.y / 2, local.z};
    return {screen.x / 2 + local.x * perUnit, screen.y / 2 + local.y * perUnit, local.z};
}

}  // namespace engine
