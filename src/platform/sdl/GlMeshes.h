#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/PrimitiveMesh.h"

namespace platform {

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
};

// The triangles of a primitive, three vertices each, every face with its own normal so the mesh
// shades flat. Outward faces wind so that cross(b - a, c - a) points out (clockwise on screen in
// GL's left-handed clip space).
struct MeshData {
    std::vector<MeshVertex> vertices;
    bool twoSided = false;  // open surfaces seen from both sides
};

// Sizes follow the usual primitive conventions: box 1, sphere 1 across, cylinder and capsule
// 1 across and 2 tall, cone 1 across and 1 tall, plane 10 x 10 lying at y = 0, funnel from a narrow
// tip at y = 0 to an open mouth 1 across at y = 1.
MeshData BuildPrimitive(engine::PrimitiveMesh mesh);

}  // namespace platform

namespace platform {

// A mesh's corners and its triangles as indices into them. A flat face takes its light from its
// last corner (the provoking vertex in GL and GL ES alike), and only that one needs the face's
// normal: the others give just a position, so neighbouring faces that point different ways still
// share corners, and far fewer corners are shaded than three a triangle.
struct IndexedMeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// The same triangles, each a turn of its own corners (so the winding stays), its last corner
// carrying its normal.
IndexedMeshData IndexFlatFaces(const MeshData& data);

}  // namespace platform
