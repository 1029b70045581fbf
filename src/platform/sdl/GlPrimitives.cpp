/*
 * Uploads the built-in primitive meshes to the GPU and draws them instanced. Build turns each
 * primitive's flat-faced triangles into a vertex array with its own corner and index buffers, and
 * keeps the index count, the box around the corners and the two-sided flag beside it.
 * AppendInstance lays out the per-instance floats that Draw later reads back from the caller's
 * buffer, so the two must agree on the stride. Draw and the box are useful only between Build and
 * Destroy.
 */
#include "platform/sdl/GlPrimitives.h"

#include <algorithm>

#include "platform/sdl/GlFrameData.h"
#include "platform/sdl/GlMeshes.h"

namespace platform {

namespace {

// Grows a box from the first corner rather than from zero, so a mesh lying away from the origin is
// not stretched to include it. A mesh without vertices gets a default box.
GlPrimitives::Bounds Measure(const MeshData& data) {
    if (data.vertices.empty()) return {};
    GlPrimitives::Bounds b{data.vertices.front().position, data.vertices.front().position};
    for (const MeshVertex& v : data.vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

}  // namespace

void GlPrimitives::Build() {
    if (built_) return;
    for (int i = 0; i < engine::kPrimitiveMeshCount; ++i) {
        const MeshData data = BuildPrimitive(static_cast<engine::PrimitiveMesh>(i));
        const IndexedMeshData shared = IndexFlatFaces(data);
        GpuMesh& mesh = meshes_[static_cast<size_t>(i)];
        mesh.count = static_cast<GLsizei>(shared.indices.size());
        mesh.twoSided = data.twoSided;
        mesh.bounds = Measure(data);
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glGenBuffers(1, &mesh.indices);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shared.vertices.size() * sizeof(MeshVertex)),
                     shared.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);  // kept by the vertex array
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shared.indices.size() * sizeof(uint16_t)),
                     shared.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), BufferOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), BufferOffset(offsetof(MeshVertex, normal)));
        // Attributes 2 to 6 step once per instance. Their pointers are left to Draw, because the
        // buffer and the starting instance change from call to call.
        for (GLuint a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // Unbound first, so a later element buffer binding cannot replace the last mesh's indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    built_ = true;
}

void GlPrimitives::Destroy() {
    if (!built_) return;
    for (GpuMesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        // Zeroes the names and the count, so the slot is ready for another Build.
        mesh = {};
    }
    built_ = false;
}

void GlPrimitives::Draw(engine::PrimitiveMesh which, GLuint instanceBuffer, size_t first, GLsizei count) const {
    const GpuMesh& mesh = meshes_[Index(which)];
    mesh.twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);  // the instance pointers below are read from it
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    // The starting instance is reached by moving the pointers: with 20 floats an instance takes 80
    // bytes, so instance 3 starts at byte 240.
    const size_t base = first * stride;
    for (GLuint column = 0; column < 5; ++column) {
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(base + column * 4 * sizeof(float)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, BufferOffset(0), count);
}

void GlPrimitives::AppendInstance(std::vector<float>& out, const MeshInstance& instance) {
    // Sixteen matrix floats fill attributes 2 to 5 and the colour fills attribute 6, 20 floats
    // together.
    out.insert(out.end(), instance.model.m.begin(), instance.model.m.end());
    out.insert(out.end(), {instance.color.r, instance.color.g, instance.color.b, instance.color.a});
}

}  // namespace platform
