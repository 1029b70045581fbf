#include "platform/sdl/GlFrustum.h"

#include <cmath>

namespace platform {

Frustum::Frustum(const Mat4& m) {
    // Clip space keeps -w <= x, y, z <= w; each bound is a sum or difference of two rows of the
    // matrix (Gribb and Hartmann).
    const auto row = [&m](int r) { return std::array<float, 4>{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    const std::array<float, 4> w = row(3);
    size_t next = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<float, 4> a = row(axis);
        for (const float sign : {1.0f, -1.0f}) {
            planes_[next++] = {{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]}, w[3] + sign * a[3]};
        }
    }
}

bool Frustum::MayShow(const Mat4& model, engine::Vec3 min, engine::Vec3 max) const {
    const engine::Vec3 centre = model.TransformPoint((min + max) * 0.5f);
    const engine::Vec3 half = (max - min) * 0.5f;
    // The world box around the turned and scaled model box.
    engine::Vec3 extent;
    float* out[] = {&extent.x, &extent.y, &extent.z};
    for (int r = 0; r < 3; ++r) {
        *out[r] = std::abs(model.At(r, 0)) * half.x + std::abs(model.At(r, 1)) * half.y +
                  std::abs(model.At(r, 2)) * half.z;
    }
    for (const Plane& p : planes_) {
        const float distance = engine::Vec3::Dot(p.normal, centre) + p.offset;
        const float reach = std::abs(p.normal.x) * extent.x + std::abs(p.normal.y) * extent.y +
                            std::abs(p.normal.z) * extent.z;
        if (distance + reach < 0) return false;
    }
    return true;
}

}  // namespace platform
