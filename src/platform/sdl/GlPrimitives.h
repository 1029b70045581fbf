#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/PrimitiveMesh.h"
#include "platform/sdl/GlApi.h"

namespace platform {

struct MeshInstance;

// A vertex attribute's byte offset into the bound buffer, in the pointer GL takes it as.
inline void* BufferOffset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// The primitive meshes on the GPU, drawn instanced: every vertex array reads the position and
// normal per vertex (attributes 0 and 1) and, per instance, the model matrix's columns and a colour
// (attributes 2 to 6) from an instance buffer laid out by AppendInstance.
//
// Build and Destroy need a current GL context.
class GlPrimitives {
public:
    static constexpr GLsizei kInstanceFloats = 20;  // model matrix, colour

    struct Bounds {
        engine::Vec3 min, max;
    };

    void Build();
    void Destroy();
    bool Built() const { return built_; }

    // The mesh's corners in its own space.
    const Bounds& BoundsOf(engine::PrimitiveMesh mesh) const { return meshes_[Index(mesh)].bounds; }

    // How many triangles one instance of the mesh sends.
    size_t TrianglesOf(engine::PrimitiveMesh mesh) const { return static_cast<size_t>(meshes_[Index(mesh)].count) / 3; }

    // Whether both sides of the mesh's faces show (an open surface).
    bool TwoSided(engine::PrimitiveMesh mesh) const { return meshes_[Index(mesh)].twoSided; }

    // Draws `count` instances of `mesh`, read from `instanceBuffer` from instance `first` on.
    // Open surfaces show both sides; closed ones have their back faces culled.
    void Draw(engine::PrimitiveMesh mesh, GLuint instanceBuffer, size_t first, GLsizei count) const;

    static void AppendInstance(std::vector<float>& out, const MeshInstance& instance);

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei count = 0;  // indices
        bool twoSided = false;
        Bounds bounds;
    };
    static size_t Index(engine::PrimitiveMesh mesh) { return static_cast<size_t>(mesh); }

    std::array<GpuMesh, engine::kPrimitiveMeshCount> meshes_{};
    bool built_ = false;
};

}  // namespace platform
