#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/PrimitiveMesh.h"
#include "platform/sdl/GlMath.h"

namespace engine {
class Scene;
class Camera;
class Light;
class SkyMaterial;
class ParticleSystem;
class TrailRenderer;
class SpriteRenderer;
}  // namespace engine

namespace platform {

// One mesh to draw: what it looks like and where.
struct MeshInstance {
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    const std::string* material = nullptr;
    Mat4 model;
    engine::Color color;
    float depth = 0;  // along the view, filled in by the renderer
    // Small enough for its fog to be taken at its corners, filled in by the renderer.
    bool fogAtCorners = false;
    // Where its look comes among the frame's looks (opaque meshes), filled in by the renderer.
    size_t lookRank = 0;
};

// One world sprite to draw: which and where.
struct SpriteInstance {
    const engine::SpriteRenderer* renderer = nullptr;
    engine::Vec3 centre;
    engine::Vec2 size;  // scene units, the node's scale applied
    float depth = 0;    // along the view, filled in by the renderer
};

// The view a frame is drawn from, in engine (left-handed) world space.
struct FrameView {
    Mat4 viewProjection;
    engine::Vec3 position;
    engine::Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float spreadX = 1, spreadY = 1;  // tangents of the half angles of the view
    engine::Color clearColor;
    bool drawSky = true;
};

// What the scene holds for the renderer this frame, gathered in one walk over the active nodes.
struct FrameData {
    const engine::Camera* camera = nullptr;
    const engine::Light* light = nullptr;
    const engine::SkyMaterial* sky = nullptr;
    std::vector<MeshInstance> meshes;
    std::vector<const engine::ParticleSystem*> particles;
    std::vector<const engine::TrailRenderer*> trails;
    std::vector<SpriteInstance> sprites;

    void Clear();
};

// Meshes under a screen-space canvas are left out: the user interface draws them in its own order.
void CollectFrame(const engine::Scene& scene, FrameData& out);

// The first camera's view, or a default one looking down at the origin from behind.
FrameView MakeView(const engine::Camera* camera, int width, int height);

}  // namespace platform
