#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SkyMaterial.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlFrameData.h"
#include "platform/sdl/GlPrimitives.h"
#include "platform/sdl/GlShader.h"
#include "platform/sdl/UiTextures.h"

namespace engine {
class Scene;
class SpriteRenderer;
}

namespace platform {

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;  // collected from the scene
    int meshesDrawn = 0;    // of those, the ones not wholly outside the view
    int particles = 0;
    int trailSegments = 0;
    int sprites = 0;
    // The size the scene was drawn at, before it was stretched to the framebuffer.
    int sceneWidth = 0;
    int sceneHeight = 0;
};

// Draws a scene's render data with OpenGL 3.3 core (kept to what GL ES 3.0 also has): the sky as
// a full-screen gradient with turning clouds, the primitive meshes flat shaded under one sun with linear fog, one
// instanced draw per distinct mesh and material (meshes wholly outside the view are left out, as
// a software rasteriser or a small phone GPU pays for every vertex), see-through meshes and world sprites together
// back to front (sprites one instanced draw per run of one atlas), trails as ribbons and
// particles as camera-facing quads.
//
// A world sprite whose atlas or name cannot be found is drawn as a plain square of its colour,
// warned about once, so a missing picture shows where it should be.
//
// A camera with a render scale below 1 has the scene drawn into a smaller framebuffer of the
// renderer's own, then stretched over the whole target with linear filtering.
//
// Needs a current GL context for its whole life. Leaves depth test, culling and blending off,
// and no program or vertex array bound, for whatever draws over it.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and meshes; false (logged) when the driver refuses a program.
    bool Init();
    // Draws the scene into the bound framebuffer of `width` x `height` pixels, which stays bound.
    void Render(const engine::Scene& scene, int width, int height);
    // Of the last Render.
    const RenderStats& Stats() const { return stats_; }
    int DrawCalls() const { return stats_.drawCalls; }

    // Whether a big frame is flushed in parts (see DrawOpaque); Init turns it on for a software
    // rasteriser that fills tiles on its own threads. The pixels are the same either way.
    void FlushInParts(bool on) { flushInParts_ = on; }

    // The bound framebuffer's pixels, RGBA, top row first.
    static std::vector<uint8_t> ReadPixels(int width, int height);

private:
    struct Lighting {
        engine::Vec3 sunDirection;
        engine::Color sun;
        const engine::SkyMaterial* sky = nullptr;
    };

    void BuildEffects();
    // The collected frame into the bound framebuffer, of that size.
    void DrawScene(int width, int height);
    // The smaller framebuffer the scene is drawn into, bound, of that size.
    void BindSceneTarget(int width, int height);
    void DeleteSceneTarget();
    void DrawSky(const FrameView& view, const engine::SkyMaterial& sky);
    void PrepareMeshes(const FrameView& view, const Lighting& lighting);
    size_t LookIndex(const MeshInstance& mesh);
    void RankLooks();
    void DrawOpaque();
    // Instances [begin, end) of `order`, which start at firstInstance in the instance buffer.
    void DrawRuns(const std::vector<const MeshInstance*>& order, size_t begin, size_t end, size_t firstInstance);
    void PrepareSprites(const FrameView& view, const Lighting& lighting);
    // See-through meshes and sprites interleaved, farthest first.
    void DrawSeeThrough();
    void DrawSprites(size_t begin, size_t end);
    uint32_t ResolveSprite(const engine::SpriteRenderer& sprite, std::array<float, 6>& uvPivot);
    void DrawParticles(const FrameView& view, const Lighting& lighting);
    void DrawTrails(const FrameView& view, const Lighting& lighting);
    const GlShader& MeshProgram(const MeshInstance& mesh) const;
    void SetFog(const GlShader& shader, const engine::SkyMaterial& sky) const;
    void SetViewUniforms(const GlShader& shader, const FrameView& view) const;

    bool ready_ = false;
    bool flushInParts_ = false;
    // The mesh programs by how they fade into the fog and whether back faces show (MeshProgram).
    std::array<GlShader, 4> meshShaders_;
    GlShader skyShader_, clearSkyShader_, particleShader_, trailShader_, spriteShader_;
    GlPrimitives meshes_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, quadBuffer_ = 0, particleBuffer_ = 0;
    GLuint trailVao_ = 0, trailBuffer_ = 0;
    GLuint spriteVao_ = 0, spriteBuffer_ = 0, whiteTexture_ = 0;
    GLuint sceneFramebuffer_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    int sceneTargetWidth_ = 0, sceneTargetHeight_ = 0;
    UiTextures textures_;
    std::vector<const SpriteInstance*> sprites_;  // farthest first
    std::vector<uint32_t> spriteTextures_;        // of sprites_, one each
    std::set<std::string, std::less<>> warnedSprites_;
    FrameData frame_;
    std::vector<const MeshInstance*> opaque_, transparent_;
    struct Look {
        const MeshInstance* first = nullptr;  // the first mesh of the look this frame
        size_t hash = 0;                      // of its material's name
        size_t rank = 0;
    };
    std::vector<Look> looks_;
    static constexpr size_t kNoLook = static_cast<size_t>(-1);  // a mesh not drawn opaque this frame
    std::vector<size_t> lookOrder_;
    std::vector<float> scratch_;
    engine::SkyMaterial defaultSky_;
    engine::Light defaultLight_;
    RenderStats stats_;
};

}  // namespace platform
