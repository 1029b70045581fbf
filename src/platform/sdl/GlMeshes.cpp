#include "platform/sdl/GlMeshes.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace platform {

namespace {

using engine::Vec3;
constexpr int kSegments = 16;
// Round things are faceted on purpose: the toy look, and fewer vertices for a phone.
constexpr int kSphereSegments = 12;
constexpr int kSphereRings = 8;
constexpr float kTau = 2 * engine::math::kPi;

class MeshBuilder {
public:
    // Orders the corners so the face looks towards `outward`; drops slivers (sphere poles).
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        Vec3 n = Vec3::Cross(b - a, c - a);
        if (n.SqrLength() < 1e-12f) return;
        if (Vec3::Dot(n, outward) < 0) {
            std::swap(b, c);
            n = n * -1.0f;
        }
        n = n.Normalized();
        data_.vertices.push_back({a, n});
        data_.vertices.push_back({b, n});
        data_.vertices.push_back({c, n});
    }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    MeshData Take(bool twoSided) {
        data_.twoSided = twoSided;
        return std::move(data_);
    }

private:
    MeshData data_;
};

Vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }
float SegmentAngle(int i) { return kTau * static_cast<float>(i) / kSegments; }

MeshData Box() {
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            auto corner = [&](float u, float v) {
                if (axis == 0) return Vec3{side, u, v};
                if (axis == 1) return Vec3{u, side, v};
                return Vec3{u, v, side};
            };
            Vec3 out;
            if (axis == 0) out = {side, 0, 0};
            if (axis == 1) out = {0, side, 0};
            if (axis == 2) out = {0, 0, side};
            b.Quad(corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f), out);
        }
    }
    return b.Take(false);
}

// Rings of a sphere of radius 0.5 between two latitudes, its centre shifted by `lift`.
void SphereBand(MeshBuilder& b, int rings, int firstRing, int lastRing, Vec3 lift) {
    auto point = [&](int ring, int seg) {
        const float lat = engine::math::kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float r = 0.5f * std::sin(lat);
        return Ring(kTau * static_cast<float>(seg) / kSphereSegments, r, 0.5f * std::cos(lat)) + lift;
    };
    for (int ring = firstRing; ring < lastRing; ++ring) {
        for (int seg = 0; seg < kSphereSegments; ++seg) {
            const Vec3 a = point(ring, seg), bb = point(ring, seg + 1), c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
            const Vec3 centre = (a + bb + c + d) * 0.25f - lift;
            b.Quad(a, bb, c, d, centre);
        }
    }
}

MeshData Sphere() {
    MeshBuilder b;
    SphereBand(b, kSphereRings, 0, kSphereRings, {});
    return b.Take(false);
}

void Disc(MeshBuilder& b, float radius, float y, float facing) {
    for (int seg = 0; seg < kSegments; ++seg) {
        b.Triangle({0, y, 0}, Ring(SegmentAngle(seg), radius, y), Ring(SegmentAngle(seg + 1), radius, y), {0, facing, 0});
    }
}

void Tube(MeshBuilder& b, float radius, float bottom, float top, int segments) {
    for (int seg = 0; seg < segments; ++seg) {
        const float a0 = kTau * static_cast<float>(seg) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(seg + 1) / static_cast<float>(segments);
        b.Quad(Ring(a0, radius, bottom), Ring(a1, radius, bottom), Ring(a1, radius, top), Ring(a0, radius, top),
               Ring((a0 + a1) * 0.5f, 1, 0));
    }
}

MeshData Cylinder() {
    MeshBuilder b;
    Tube(b, 0.5f, -1, 1, kSegments);
    Disc(b, 0.5f, 1, 1);
    Disc(b, 0.5f, -1, -1);
    return b.Take(false);
}

MeshData Cone() {
    MeshBuilder b;
    for (int seg = 0; seg < kSegments; ++seg) {
        const float a0 = SegmentAngle(seg), a1 = SegmentAngle(seg + 1);
        b.Triangle({0, 0.5f, 0}, Ring(a0, 0.5f, -0.5f), Ring(a1, 0.5f, -0.5f), Ring((a0 + a1) * 0.5f, 1, 0.5f));
    }
    Disc(b, 0.5f, -0.5f, -1);
    return b.Take(false);
}

MeshData Plane() {
    MeshBuilder b;
    b.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    return b.Take(true);
}

MeshData Capsule() {
    MeshBuilder b;
    SphereBand(b, kSphereRings, 0, kSphereRings / 2, {0, 0.5f, 0});
    Tube(b, 0.5f, -0.5f, 0.5f, kSphereSegments);
    SphereBand(b, kSphereRings, kSphereRings / 2, kSphereRings, {0, -0.5f, 0});
    return b.Take(false);
}

// Rings that widen and turn as they rise, so the bands spiral like a twister.
MeshData Funnel() {
    constexpr int kRings = 10;
    constexpr float kTwist = 0.35f;  // radians per ring
    auto point = [](int ring, int seg) {
        const float t = static_cast<float>(ring) / kRings;
        const float radius = 0.06f + 0.44f * std::pow(t, 1.6f);
        return Ring(SegmentAngle(seg) + kTwist * static_cast<float>(ring), radius, t);
    };
    MeshBuilder b;
    for (int ring = 0; ring < kRings; ++ring) {
        for (int seg = 0; seg < kSegments; ++seg) {
            const Vec3 a = point(ring, seg), bb = point(ring, seg + 1), c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
            Vec3 out = (a + bb + c + d) * 0.25f;
            out.y = 0;
            b.Quad(a, bb, c, d, out);
        }
    }
    return b.Take(true);
}

}  // namespace

MeshData BuildPrimitive(engine::PrimitiveMesh mesh) {
    switch (mesh) {
        case engine::PrimitiveMesh::Box: return Box();
        case engine::PrimitiveMesh::Sphere: return Sphere();
        case engine::PrimitiveMesh::Cylinder: return Cylinder();
        case engine::PrimitiveMesh::Cone: return Cone();
        case engine::PrimitiveMesh::Plane: return Plane();
        case engine::PrimitiveMesh::Capsule: return Capsule();
        case engine::PrimitiveMesh::Funnel: return Funnel();
    }
    return Box();
}

}  // namespace platform
