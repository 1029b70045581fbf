#pragma once

#include <array>
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace platform {

// A column-major 4x4 matrix, laid out as OpenGL reads it.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float At(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, c);
                r.At(row, c) = sum;
            }
        }
        return r;
    }
    engine::Vec3 TransformPoint(engine::Vec3 p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }

    // Translation * rotation * scale, the pose of a node relative to its parent.
    static Mat4 Pose(engine::Vec3 t, engine::Quat q, engine::Vec3 s) {
        const engine::Vec3 x = q * engine::Vec3{s.x, 0, 0};
        const engine::Vec3 y = q * engine::Vec3{0, s.y, 0};
        const engine::Vec3 z = q * engine::Vec3{0, 0, s.z};
        Mat4 r;
        r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
        return r;
    }
    // The inverse of a pose without scale: world to the camera's own axes.
    static Mat4 InverseRigid(engine::Vec3 t, engine::Quat q) {
        const engine::Quat inv = q.Inverse();
        const engine::Vec3 x = inv * engine::Vec3{1, 0, 0};
        const engine::Vec3 y = inv * engine::Vec3{0, 1, 0};
        const engine::Vec3 z = inv * engine::Vec3{0, 0, 1};
        const engine::Vec3 p = inv * (t * -1.0f);
        Mat4 r;
        r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
        return r;
    }
    // Projections from the engine's left-handed view space (looking along +z) straight to GL
    // clip space: the z flip that GL's right-handed convention needs is folded in.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
        const float f = 1.0f / std::tan(fovYDeg * 3.14159265f / 360.0f);
        Mat4 r;
        r.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (farZ + nearZ) / (farZ - nearZ), 1,
               0, 0, -2 * farZ * nearZ / (farZ - nearZ), 0};
        return r;
    }
    static Mat4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
        Mat4 r;
        r.m = {1 / (halfHeight * aspect), 0, 0, 0, 0, 1 / halfHeight, 0, 0, 0, 0, 2 / (farZ - nearZ), 0,
               0, 0, -(farZ + nearZ) / (farZ - nearZ), 1};
        return r;
    }
};

}  // namespace platform
