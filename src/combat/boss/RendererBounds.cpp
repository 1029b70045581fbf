/*
 * Works out the world box of a mesh renderer from fixed local extents of its primitive, and picks
 * random points in such a box. The local box's corners are transformed, not the mesh's vertices,
 * so a rotated mesh can get a box larger than itself.
 */
#include "combat/boss/RendererBounds.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace combat {

namespace {

// Half extents of each primitive around its node (see PrimitiveMesh).
Bounds LocalBounds(engine::PrimitiveMesh mesh) {
    switch (mesh) {
        case engine::PrimitiveMesh::Cylinder:
        case engine::PrimitiveMesh::Capsule: return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
        case engine::PrimitiveMesh::Plane: return {{-5, 0, -5}, {5, 0, 5}};
        case engine::PrimitiveMesh::Funnel: return {{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}};
        default: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    }
}

}  // namespace

Bounds WorldBounds(const engine::MeshRenderer& renderer) {
    const Bounds local = LocalBounds(renderer.mesh);
    const engine::Node& node = renderer.node();
    // Starting from a real corner matters: a box starting at zero would always stretch to the
    // world origin.
    Bounds world{node.TransformPoint(local.min), node.TransformPoint(local.min)};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose max or min for x, y and z: 5 is binary 101, so max x,
        // min y and max z.
        const engine::Vec3 p{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                             corner & 4 ? local.max.z : local.min.z};
        const engine::Vec3 w = node.TransformPoint(p);
        // Each axis is compared separately because rotation or a negative scale can turn a local
        // minimum into a world maximum.
        world.min = {std::min(world.min.x, w.x), std::min(world.min.y, w.y), std::min(world.min.z, w.z)};
        world.max = {std::max(world.max.x, w.x), std::max(world.max.y, w.y), std::max(world.max.z, w.z)};
    }
    return world;
}

engine::Vec3 RandomPointIn(const Bounds& bounds, engine::Random& random) {
    const float x = random.Range(bounds.min.x, bounds.max.x);
    const float y = random.Range(bounds.min.y, bounds.max.y);
    const float z = random.Range(bounds.min.z, bounds.max.z);
    return {x, y, z};
}

}  // namespace combat
