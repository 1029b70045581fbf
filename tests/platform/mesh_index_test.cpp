/*
 * Checks that IndexFlatFaces turns the plain triangle list of BuildPrimitive into an indexed one
 * with the same picture. Triangles must stay in their order and keep their corners and winding,
 * while the face's normal moves to the last corner and the vertex count drops below a limit set
 * per primitive. A second test looks at the flat input itself, since corners can be shared between
 * two halves of a quad when their normals agree.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/sdl/GlMeshes.h"

namespace platform {
namespace {

using engine::PrimitiveMesh;

// Each primitive, and how many corners at most its indexed form may shade: three a triangle
// flat, about one a face once faces lead from a corner of their own.
struct MeshCase {
    PrimitiveMesh mesh;
    const char* name;
    // A ratio to the triangle count: at 0.7, 100 triangles may use 70 vertices, where the flat
    // list has 300.
    double mostCornersPerTriangle;
};

constexpr MeshCase kMeshes[] = {
    {PrimitiveMesh::Box, "box", 0.7},          {PrimitiveMesh::Sphere, "sphere", 0.7},
    {PrimitiveMesh::Cylinder, "cylinder", 0.7}, {PrimitiveMesh::Cone, "cone", 0.7},
    {PrimitiveMesh::Plane, "plane", 2.0},       {PrimitiveMesh::Capsule, "capsule", 0.75},
    {PrimitiveMesh::Funnel, "funnel", 1.05},
};

TEST(FlatFaceIndex, EveryTriangleKeepsItsCornersWindingAndLightWithFewerCornersShaded) {
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        const MeshData flat = BuildPrimitive(c.mesh);
        const IndexedMeshData indexed = IndexFlatFaces(flat);
        const size_t triangles = flat.vertices.size() / 3;
        // One index per flat vertex, so triangle t sits at 3t to 3t + 2 in both forms.
        ASSERT_EQ(indexed.indices.size(), flat.vertices.size());
        for (size_t t = 0; t < triangles; ++t) {
            const std::array<MeshVertex, 3> in{flat.vertices[3 * t], flat.vertices[3 * t + 1], flat.vertices[3 * t + 2]};
            std::array<MeshVertex, 3> out{};
            // The checked access makes an index out of range fail the test instead of reading past
            // the vertices.
            for (size_t k = 0; k < 3; ++k) out[k] = indexed.vertices.at(indexed.indices[3 * t + k]);
            // The face's light comes from its last corner.
            EXPECT_EQ(out[2].normal, in[0].normal) << "triangle " << t;
            bool turned = false;
            for (size_t turn = 0; turn < 3; ++turn) {
                // Accepts ABC, BCA and CAB, which wind the same way. ACB is refused, as it would
                // turn the face round.
                turned = turned || (out[0].position == in[turn].position && out[1].position == in[(turn + 1) % 3].position &&
                                    out[2].position == in[(turn + 2) % 3].position);
            }
            EXPECT_TRUE(turned) << "triangle " << t << " is a turn of its own corners";
        }
        EXPECT_LE(static_cast<double>(indexed.vertices.size()), c.mostCornersPerTriangle * static_cast<double>(triangles))
            << indexed.vertices.size() << " corners for " << triangles << " triangles";
    }
}

TEST(FlatFaceIndex, FlatQuadsShareOneNormalTwistedOnesKeepOneAHalf) {
    const MeshData sphere = BuildPrimitive(PrimitiveMesh::Sphere);
    size_t sharedHalves = 0;
    // Compares the first normals of neighbouring triangles exactly; the bound leaves out the last
    // triangle, which has no successor.
    for (size_t t = 0; t + 1 < sphere.vertices.size() / 3; ++t) {
        sharedHalves += sphere.vertices[3 * t].normal == sphere.vertices[3 * t + 3].normal ? 1 : 0;
    }
    EXPECT_GE(sharedHalves, 12u * 6u) << "every band quad's two halves";
    const MeshData funnel = BuildPrimitive(PrimitiveMesh::Funnel);
    // Steps by two because triangles 0 and 1, 2 and 3 and so on are the halves of one quad.
    for (size_t t = 0; t + 1 < funnel.vertices.size() / 3; t += 2) {
        EXPECT_FALSE(funnel.vertices[3 * t].normal == funnel.vertices[3 * t + 3].normal) << "twisted band quad " << t / 2;
    }
}

}  // namespace
}  // namespace platform
