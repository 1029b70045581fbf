#pragma once

namespace engine {

// The meshes a MeshRenderer can show; the renderer builds each once. Centred on the node: box 1,
// sphere 1 across, cylinder and capsule 1 across and 2 tall, cone 1 across and 1 tall, plane
// 10 x 10 lying flat; the funnel rises from its tip at the node to a mouth 1 across, 1 higher.
enum class PrimitiveMesh {
    Box,
    Sphere,
    Cylinder,
    Cone,
    Plane,
    Capsule,
    Funnel,  // a tornado: a twisted cone, narrow at the ground, open at the top
};

inline constexpr int kPrimitiveMeshCount = 7;

}  // namespace engine
