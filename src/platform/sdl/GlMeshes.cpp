#include "platform/sdl/GlMeshes.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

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
        Emit(a, b, c, n.Normalized());
    }
    // A flat quad's two halves get one normal, taken across its diagonals, so they can share
    // corners; a quad that is not flat (a twisted band) keeps a normal per half.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
        const Vec3 first = Vec3::Cross(b - a, c - a).Normalized(), second = Vec3::Cross(c - a, d - a).Normalized();
        const bool flat = first.SqrLength() == 0 || second.SqrLength() == 0 || Vec3::Dot(first, second) > 1 - 1e-6f;
        Vec3 n = Vec3::Cross(c - a, d - b);
        if (!flat || n.SqrLength() < 1e-12f) {
            Triangle(a, b, c, outward);
            Triangle(a, c, d, outward);
            return;
        }
        if (Vec3::Dot(n, outward) < 0) {
            std::swap(b, d);
            n = n * -1.0f;
        }
        n = n.Normalized();
        if (Vec3::Cross(b - a, c - a).SqrLength() >= 1e-12f) Emit(a, b, c, n);
        if (Vec3::Cross(c - a, d - a).SqrLength() >= 1e-12f) Emit(a, c, d, n);
    }
    MeshData Take(bool twoSided) {
        data_.twoSided = twoSided;
        return std::move(data_);
    }

private:
    void Emit(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        data_.vertices.push_back({a, n});
        data_.vertices.push_back({b, n});
        data_.vertices.push_back({c, n});
    }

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

// The corners that stand at one place, each with the normals of the faces it leads.
class CornerIndex {
public:
    explicit CornerIndex(IndexedMeshData& out) : out_(out) {}

    size_t PlaceOf(Vec3 p) {
        for (size_t i = 0; i < places_.size(); ++i) {
            if (places_[i].position == p) return i;
        }
        places_.push_back({p, {}});
        return places_.size() - 1;
    }
    bool Empty(size_t place) const { return places_[place].corners.empty(); }
    // The corner at the place with that normal, if there is one.
    std::optional<uint16_t> WithNormal(size_t place, Vec3 normal) const {
        for (const uint16_t corner : places_[place].corners) {
            if (out_.vertices[corner].normal == normal) return corner;
        }
        return std::nullopt;
    }
    std::optional<uint16_t> Any(size_t place) const {
        if (Empty(place)) return std::nullopt;
        return places_[place].corners.front();
    }
    uint16_t Add(size_t place, Vec3 normal) {
        out_.vertices.push_back({places_[place].position, normal});
        const auto corner = static_cast<uint16_t>(out_.vertices.size() - 1);
        places_[place].corners.push_back(corner);
        return corner;
    }

private:
    struct Place {
        Vec3 position;
        std::vector<uint16_t> corners;
    };
    IndexedMeshData& out_;
    std::vector<Place> places_;
};

}  // namespace

IndexedMeshData IndexFlatFaces(const MeshData& data) {
    IndexedMeshData out;
    CornerIndex index(out);
    const size_t triangles = data.vertices.size() / 3;
    std::vector<std::array<size_t, 3>> places(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        for (size_t k = 0; k < 3; ++k) places[t][k] = index.PlaceOf(data.vertices[3 * t + k].position);
    }
    // Every face first picks the corner that leads it: one that already carries its normal (the
    // other half of its quad), else a place nobody leads yet, else a new corner beside another.
    std::vector<std::pair<size_t, uint16_t>> leader(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const Vec3 normal = data.vertices[3 * t].normal;
        std::optional<std::pair<size_t, uint16_t>> pick;
        for (size_t k = 0; k < 3 && !pick; ++k) {
            if (const auto corner = index.WithNormal(places[t][k], normal)) pick = std::pair{k, *corner};
        }
        for (size_t k = 0; k < 3 && !pick; ++k) {
            if (index.Empty(places[t][k])) pick = std::pair{k, index.Add(places[t][k], normal)};
        }
        leader[t] = pick ? *pick : std::pair{size_t{0}, index.Add(places[t][0], normal)};
    }
    // The other corners only give a position, which any corner at the place has.
    for (size_t t = 0; t < triangles; ++t) {
        const auto [lead, leadCorner] = leader[t];
        for (size_t step = 1; step <= 2; ++step) {
            const size_t place = places[t][(lead + step) % 3];
            const auto corner = index.Any(place);
            out.indices.push_back(corner ? *corner : index.Add(place, data.vertices[3 * t].normal));
        }
        // Last, as the face's light is the last corner's; a turn of the three keeps the winding.
        out.indices.push_back(leadCorner);
    }
    return out;
}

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
