#pragma once

#include <array>

#include "engine/math/Vec3.h"
#include "platform/sdl/GlMath.h"

namespace platform {

// The six planes of what a view-projection matrix shows, to leave out meshes that land wholly off
// screen before their vertices are sent: a software rasteriser spends most of a city frame on
// vertices, and most of the city lies beside or behind the camera.
class Frustum {
public:
    // Planes point inwards; a point p is inside when dot(normal, p) + offset >= 0 for all six.
    struct Plane {
        engine::Vec3 normal;
        float offset = 0;
    };

    explicit Frustum(const Mat4& viewProjection);

    // Whether any part of the box from `min` to `max` in the model's own space may show. Errs on
    // the side of drawing: a box near a corner of the view may pass without being seen.
    bool MayShow(const Mat4& model, engine::Vec3 min, engine::Vec3 max) const;

private:
    std::array<Plane, 6> planes_;
};

}  // namespace platform
