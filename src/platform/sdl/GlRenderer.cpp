/*
 * Draws a scene with OpenGL: opaque meshes, then the sky, then see-through meshes and sprites
 * merged far to near, then trails and particles. Init compiles the shaders and makes the buffers,
 * and until it succeeds Render just clears to black. For a frame, Render collects the scene into
 * frame_, and the Prepare methods sort pointers into it and upload instance data that the Draw
 * methods then address by index. All the streamed data is built in the one scratch_ vector, so it
 * must be uploaded before the next step refills it. The methods here need a current GL context.
 */
#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteAtlas.h"
#include "platform/sdl/GlFrustum.h"
#include "platform/sdl/GlShaderSources.h"
#include "platform/sdl/MeshLook.h"

namespace platform {

namespace {

// Floats per particle instance, trail vertex and sprite instance. The attribute pointers and the
// code that fills scratch_ both depend on these counts, so a layout change has to be made in both
// places.
constexpr GLsizei kParticleFloats = 8;   // centre, size, colour
constexpr GLsizei kTrailFloats = 7;      // position, colour
constexpr GLsizei kSpriteFloats = 16;    // centre, size and pivot, uv rect, colour

void Uniform(GLint location, engine::Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void Uniform(GLint location, engine::Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

void AppendVertex(std::vector<float>& out, engine::Vec3 p, engine::Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// Whether the distance to the camera may be interpolated across the mesh's faces without the fog
// showing it: the distance bends by at most size^2 / (8 d) between two corners, which must stay
// under half a colour step of the fog's ramp. Nearer than the fog's start minus the size, no
// pixel is fogged either way.
bool FogAtCorners(const Mat4& model, const GlPrimitives::Bounds& bounds, const engine::SkyMaterial& sky) {
    if (!sky.fog) return true;
    const engine::Vec3 local = bounds.max - bounds.min;
    float scale = 0;
    // The first three columns are the mesh's axes in the world, so their lengths are its scales.
    // Taking the largest keeps an unevenly scaled mesh from being judged too small.
    for (int column = 0; column < 3; ++column) {
        const engine::Vec3 axis{model.At(0, column), model.At(1, column), model.At(2, column)};
        scale = std::max(scale, axis.Length());
    }
    // With fog from 50 to 150, a unit box has a diagonal of 1.73 and passes, 3 against a limit of
    // about 76. The 10 x 10 plane has a diagonal of 14.1 and fails, 200 against about 56, so its
    // fog is worked out per pixel.
    const float size = local.Length() * scale;
    // The floor keeps the limit positive when the fog ends at or before its start. Such a steep
    // ramp then lets just tiny meshes through.
    const float ramp = std::max(sky.fogEnd - sky.fogStart, 0.001f);
    // Held at 1 or more, since a mesh larger than the fog's start distance would otherwise give a
    // zero or negative distance.
    const float nearest = std::max(sky.fogStart - size, 1.0f);
    constexpr float kHalfStep = 0.5f / 255;
    return size * size <= 8 * nearest * ramp * kHalfStep;
}

// Where the ribbon's edges are at point i: across the path and facing the camera.
engine::Vec3 RibbonSide(const std::vector<engine::Vec3>& path, size_t i, const FrameView& view) {
    // The path's direction at a point is taken from its two neighbours. At either end the point
    // itself stands in for the missing neighbour, so no index leaves the path.
    const engine::Vec3 ahead = path[std::min(i + 1, path.size() - 1)];
    const engine::Vec3 behind = path[i > 0 ? i - 1 : 0];
    const engine::Vec3 side = engine::Vec3::Cross(ahead - behind, view.position - path[i]).Normalized();
    // Where the path runs straight at the camera, or the neighbours coincide, the cross product
    // has no direction, and the camera's right is used so that the ribbon keeps its width.
    return side.SqrLength() > 0 ? side : view.right;
}

}  // namespace

// The context must still be current here if Init succeeded.
GlRenderer::~GlRenderer() {
    if (!ready_) return;  // nothing was made, and there may be no context to talk to
    meshes_.Destroy();
    const GLuint buffers[] = {instanceBuffer_, quadBuffer_, particleBuffer_, trailBuffer_, spriteBuffer_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {emptyVao_, particleVao_, trailVao_, spriteVao_};
    glDeleteVertexArrays(4, arrays);
    glDeleteTextures(1, &whiteTexture_);
    DeleteSceneTarget();
    textures_.Clear();
}

// Returns false as soon as a shader fails to build, before a buffer or vertex array is made.
// ready_ is set last, so after a failure Render stays on its plain clear and Init may be called
// again.
bool GlRenderer::Init() {
    if (ready_) return true;
    using shaders::kFog, shaders::kVersion;
    using shaders::kFogAtCorners, shaders::kOneSided, shaders::kMeshVertex, shaders::kMeshFragment;
    // The order of the four mesh programs is the index MeshProgram computes: add 1 for a closed
    // mesh and 2 for fog taken at the corners. The version piece leads every list because GLSL
    // wants its version directive ahead of other code, and the switches come before the code that
    // tests them.
    const bool built =
        meshShaders_[0].Build("mesh", {kVersion, kMeshVertex}, {kVersion, kFog, kMeshFragment}) &&
        meshShaders_[1].Build("closed mesh", {kVersion, kOneSided, kMeshVertex},
                              {kVersion, kOneSided, kFog, kMeshFragment}) &&
        meshShaders_[2].Build("small mesh", {kVersion, kFogAtCorners, kMeshVertex},
                              {kVersion, kFogAtCorners, kFog, kMeshFragment}) &&
        meshShaders_[3].Build("small closed mesh", {kVersion, kFogAtCorners, kOneSided, kMeshVertex},
                              {kVersion, kFogAtCorners, kOneSided, kFog, kMeshFragment}) &&
        skyShader_.Build("sky", {kVersion, shaders::kSkyVertex}, {kVersion, shaders::kSkyFragment}) &&
        clearSkyShader_.Build("clear sky", {kVersion, shaders::kSkyVertex},
                              {kVersion, shaders::kClearSky, shaders::kSkyFragment}) &&
        particleShader_.Build("particle", {kVersion, shaders::kParticleVertex},
                              {kVersion, kFog, shaders::kParticleFragment}) &&
        trailShader_.Build("trail", {kVersion, shaders::kTrailVertex}, {kVersion, kFog, shaders::kTrailFragment}) &&
        spriteShader_.Build("sprite", {kVersion, shaders::kSpriteVertex}, {kVersion, kFog, shaders::kSpriteFragment});
    if (!built) return false;
    spriteShader_.Use();
    // A sampler's unit is stored in the program, so setting it once here serves every later sprite
    // draw, which binds its texture to unit 0.
    glUniform1i(spriteShader_.Uniform("uTexture"), 0);
    glUseProgram(0);
    glGenBuffers(1, &instanceBuffer_);
    // Has no attributes enabled. The sky needs it because a core profile does not draw without a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // llvmpipe is Mesa's software rasteriser. The name may come back null, in which case frames
    // are not split.
    flushInParts_ = name && std::strstr(name, "llvmpipe") != nullptr;
    meshes_.Build();
    BuildEffects();
    ready_ = true;
    return true;
}

// Makes the vertex arrays, buffers and fallback texture for particles, trails and sprites. Init
// calls it once, as a second call would overwrite the names without deleting what they refer to.
void GlRenderer::BuildEffects() {
    // A unit square about the origin as two triangles, six corners of two floats. Particles and
    // sprites both draw it, with their own data per instance.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &quadBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), BufferOffset(0));
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    constexpr GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(0));
    // Moves to the next particle per instance, while attribute 0 keeps stepping through the six
    // corners.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &trailVao_);
    glGenBuffers(1, &trailBuffer_);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailBuffer_);
    constexpr GLsizei trailStride = kTrailFloats * sizeof(float);
    // Trails are plain triangles without instancing, so position and colour both step per vertex
    // and no divisor is set.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, trailStride, BufferOffset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, trailStride, BufferOffset(3 * sizeof(float)));

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteBuffer_);
    glBindVertexArray(spriteVao_);
    // The vertex array remembers the shared square for attribute 0 even after another buffer is
    // bound.
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), BufferOffset(0));
    // Just the divisors are fixed here. DrawSprites sets the pointers of attributes 1 to 4 for
    // each run, because they start at that run's first sprite.
    for (GLuint a = 1; a <= 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    // One opaque white pixel, which ResolveSprite hands out when a sprite has no usable texture.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws into whichever framebuffer the caller has bound, at width x height pixels. When the camera
// asks for another scene size, the scene goes to an off-screen target first and is then stretched
// over the caller's.
void GlRenderer::Render(const engine::Scene& scene, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so writes must be on or the old depth would survive.
    glDepthMask(GL_TRUE);
    if (!ready_) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    CollectFrame(scene, frame_);
    const int sceneWidth = frame_.camera ? frame_.camera->ScenePixels(width) : width;
    const int sceneHeight = frame_.camera ? frame_.camera->ScenePixels(height) : height;
    stats_.sceneWidth = sceneWidth;
    stats_.sceneHeight = sceneHeight;
    // At equal sizes the scene goes straight to the caller's framebuffer, which saves the extra
    // target and the copy.
    if (sceneWidth == width && sceneHeight == height) {
        DrawScene(width, height);
        return;
    }
    GLint target = 0, source = 0;
    // BindSceneTarget replaces both bindings, and the caller's framebuffer need not be number 0,
    // so both are remembered and put back afterwards.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &source);
    BindSceneTarget(sceneWidth, sceneHeight);
    glViewport(0, 0, sceneWidth, sceneHeight);
    DrawScene(sceneWidth, sceneHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    // Scales the colour alone with smoothing, for example 640 x 360 up to 1280 x 720. GL does not
    // allow linear filtering when depth is copied.
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
    glViewport(0, 0, width, height);
    // What draws over the scene finds a cleared depth, as it would after a full-size pass.
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Leaves the off-screen framebuffer bound for drawing and reading. Its names are made on first
// use, and storage is allocated again just when the size differs from last time.
void GlRenderer::BindSceneTarget(int width, int height) {
    if (sceneFramebuffer_ == 0) {
        glGenFramebuffers(1, &sceneFramebuffer_);
        glGenRenderbuffers(1, &sceneColour_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    if (width == sceneTargetWidth_ && height == sceneTargetHeight_) return;
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneTargetWidth_ = width;
    sceneTargetHeight_ = height;
}

// Can be called when no target exists. The remembered size goes back to zero along with the names,
// since otherwise a new target of the same size would return early from BindSceneTarget without
// storage.
void GlRenderer::DeleteSceneTarget() {
    if (sceneFramebuffer_ == 0) return;
    glDeleteFramebuffers(1, &sceneFramebuffer_);
    const GLuint buffers[] = {sceneColour_, sceneDepth_};
    glDeleteRenderbuffers(2, buffers);
    sceneFramebuffer_ = sceneColour_ = sceneDepth_ = 0;
    sceneTargetWidth_ = sceneTargetHeight_ = 0;
}

// Runs the passes in an order that matters: opaque meshes fill the depth buffer, the sky fills
// what they left, and blended things come last over both. The Prepare steps must run before the
// draws that read their lists and buffers.
void GlRenderer::DrawScene(int width, int height) {
    const FrameView view = MakeView(frame_.camera, width, height);
    // Without a light in the scene the default one gives colour and intensity. Its direction is a
    // fixed angle, so its node is not asked for one.
    const engine::Light& light = frame_.light ? *frame_.light : defaultLight_;
    Lighting lighting;
    lighting.sunDirection = frame_.light ? light.node().Forward() : engine::Quat::Euler(50, -30, 0) * engine::Vec3::Forward();
    lighting.sun = light.color * light.intensity;
    lighting.sky = frame_.sky ? frame_.sky : &defaultSky_;

    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Faces wind clockwise on screen: the engine's left-handed space goes straight to clip space.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    // Also passes a fragment at exactly the cleared depth, which a strict comparison would reject.
    glDepthFunc(GL_LEQUAL);
    PrepareMeshes(view, lighting);
    DrawOpaque();
    // The sky goes behind everything, so it only shades the pixels no mesh covered.
    glDisable(GL_CULL_FACE);
    if (view.drawSky) DrawSky(view, *lighting.sky);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones, but write no depth, so one does not cut
    // holes in another.
    glDepthMask(GL_FALSE);
    PrepareSprites(view, lighting);
    DrawSeeThrough();
    glDisable(GL_CULL_FACE);
    // DrawSeeThrough may end on sprites, which leave the premultiplied blend set, or on a closed
    // mesh, which leaves culling on. Trails and particles need neither.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTrails(view, lighting);
    DrawParticles(view, lighting);
    // Depth writes go back on because Render clears the depth right after a scaled pass, and that
    // clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    // The scene's last part is filled in while whatever draws over it is put together.
    if (flushInParts_) glFlush();
}

// A software rasteriser bins the whole frame on this thread and starts filling pixels on its own
// threads only at a flush; flushed in parts, its threads fill the first part while the rest is
// binned. A tiled phone GPU would store and reload its tiles at every flush instead, so that is
// done only where the renderer found such a rasteriser.
void GlRenderer::DrawOpaque() {
    // Stays 0 when the frame is not split, so the test below then sends everything in one go.
    size_t total = 0;
    if (flushInParts_) {
        for (const MeshInstance* m : opaque_) total += meshes_.TrianglesOf(m->mesh);
    }
    // Below this a flush saves less than it costs.
    constexpr size_t kWorthSplitting = 20000;
    if (total < kWorthSplitting) {
        DrawRuns(opaque_, 0, opaque_.size(), 0);
        return;
    }
    // Where the binning of the rest takes about as long as the filling of what went before.
    constexpr std::array<double, 2> kCuts = {0.6, 0.9};
    // With 100 meshes of 1000 triangles, the first part ends after mesh 60, the second after mesh
    // 90, and the last 10 follow the loop. A cut always falls after a whole mesh, so one huge mesh
    // can pass both marks, and the second cut then comes after the next mesh.
    size_t from = 0, sent = 0, cut = 0;
    for (size_t i = 0; i < opaque_.size() && cut < kCuts.size(); ++i) {
        sent += meshes_.TrianglesOf(opaque_[i]->mesh);
        if (static_cast<double>(sent) < kCuts[cut] * static_cast<double>(total)) continue;
        DrawRuns(opaque_, from, i + 1, 0);
        glFlush();
        // If the last cut took the final mesh, the range left over is empty and DrawRuns returns
        // at once.
        from = i + 1;
        ++cut;
    }
    DrawRuns(opaque_, from, opaque_.size(), 0);
}

void GlRenderer::DrawSky(const FrameView& view, const engine::SkyMaterial& sky) {
    // With no cloud cover, or fully transparent clouds, the variant built with the clear-sky
    // switch is used instead.
    const GlShader& shader = sky.cloudCover > 0 && sky.cloudColor.a > 0 ? skyShader_ : clearSkyShader_;
    shader.Use();
    Uniform(shader.Uniform("uRight"), view.right);
    Uniform(shader.Uniform("uUp"), view.up);
    Uniform(shader.Uniform("uForward"), view.forward);
    glUniform2f(shader.Uniform("uSpread"), view.spreadX, view.spreadY);
    Uniform(shader.Uniform("uTop"), sky.topColor);
    Uniform(shader.Uniform("uHorizon"), sky.horizonColor);
    Uniform(shader.Uniform("uBottom"), sky.bottomColor);
    const float turn = sky.rotation * engine::math::kDeg2Rad;
    // The rotation in degrees goes up as a cosine and sine pair, so 90 degrees arrives as about
    // (0, 1).
    glUniform2f(shader.Uniform("uTurn"), std::cos(turn), std::sin(turn));
    glUniform1f(shader.Uniform("uCloudCover"), sky.cloudCover);
    Uniform(shader.Uniform("uCloudColor"), sky.cloudColor);
    // The sky must not write depth. Writes stay off afterwards, and DrawScene turns them on again
    // at its end.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    // Three vertices with no attributes behind them: the vertex shader has just the vertex number
    // to place them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

const GlShader& GlRenderer::MeshProgram(const MeshInstance& mesh) const {
    // An open surface with fog at its corners gives 2 + 0, and a closed mesh with fog per pixel
    // gives 0 + 1. This must match the order in which Init builds the programs.
    return meshShaders_[(mesh.fogAtCorners ? 2 : 0) + (meshes_.TwoSided(mesh.mesh) ? 0 : 1)];
}

void GlRenderer::SetFog(const GlShader& shader, const engine::SkyMaterial& sky) const {
    Uniform(shader.Uniform("uFogColor"), sky.fogColor);
    // Start, end and an on-off flag travel in one vector, 1 when the sky has fog and 0 when it has
    // not.
    glUniform3f(shader.Uniform("uFog"), sky.fogStart, sky.fogEnd, sky.fog ? 1.0f : 0.0f);
}

// The shader must be in use already, since glUniform calls go to the current program.
void GlRenderer::SetViewUniforms(const GlShader& shader, const FrameView& view) const {
    glUniformMatrix4fv(shader.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    Uniform(shader.Uniform("uCameraPosition"), view.position);
}

// Sorts the meshes into draw order, fills the instance buffer and sets the mesh program up.
void GlRenderer::PrepareMeshes(const FrameView& view, const Lighting& lighting) {
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum(view.viewProjection);
    for (MeshInstance& m : frame_.meshes) {
        // Culled and transparent meshes keep this mark, which tells RankLooks to pass over them.
        m.lookRank = kNoLook;
        const GlPrimitives::Bounds& bounds = meshes_.BoundsOf(m.mesh);
        if (!frustum.MayShow(m.model, bounds.min, bounds.max)) continue;
        m.fogAtCorners = FogAtCorners(m.model, bounds, *lighting.sky);
        // The translation column, which is where the mesh's own origin lies in the world.
        const engine::Vec3 centre{m.model.At(0, 3), m.model.At(1, 3), m.model.At(2, 3)};
        // Depth is measured along the view direction, not as a straight distance. Sprites use the
        // same measure, so DrawSeeThrough can compare the two.
        m.depth = engine::Vec3::Dot(centre - view.position, view.forward);
        if (m.color.a < 0.999f) {
            // The lists hold pointers into frame_.meshes, so that vector must not grow or be
            // reordered until the frame is drawn.
            transparent_.push_back(&m);
        } else {
            m.lookRank = LookIndex(m);
            opaque_.push_back(&m);
        }
    }
    stats_.meshInstances = static_cast<int>(frame_.meshes.size());
    stats_.meshesDrawn = static_cast<int>(opaque_.size() + transparent_.size());
    // Nothing is uploaded in this case, which is fine because both lists are empty and the draws
    // have no range to send.
    if (opaque_.empty() && transparent_.empty()) return;
    // Must come before the sort, which compares lookRank as a rank and not as a table index.
    RankLooks();
    // Near to far inside each look, so hidden pixels fail the depth test before they are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const MeshInstance* a, const MeshInstance* b) {
        return a->lookRank != b->lookRank ? a->lookRank < b->lookRank : a->depth < b->depth;
    });
    // Far to near, because blending needs what lies behind to be in place first.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const MeshInstance* a, const MeshInstance* b) { return a->depth > b->depth; });

    scratch_.clear();
    // Opaque instances come first, so transparent mesh i sits at opaque_.size() + i.
    // DrawSeeThrough passes that offset to DrawRuns.
    for (const MeshInstance* m : opaque_) GlPrimitives::AppendInstance(scratch_, *m);
    for (const MeshInstance* m : transparent_) GlPrimitives::AppendInstance(scratch_, *m);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);

    // All four variants get the frame's values now, so DrawRuns can switch between them without
    // setting uniforms again.
    for (const GlShader& shader : meshShaders_) {
        shader.Use();
        SetViewUniforms(shader, view);
        Uniform(shader.Uniform("uSunDirection"), lighting.sunDirection.Normalized());
        glUniform3f(shader.Uniform("uSunColor"), lighting.sun.r, lighting.sun.g, lighting.sun.b);
        const engine::Color ambient = lighting.sky->ambient;
        glUniform3f(shader.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
        SetFog(shader, *lighting.sky);
    }
}

// A frame has a few looks and many meshes: each mesh finds its look in a short table, by the
// material name's hash before the name itself, and the sort then compares ranks, not names.
size_t GlRenderer::LookIndex(const MeshInstance& mesh) {
    const size_t hash = std::hash<std::string_view>{}(*mesh.material);
    for (size_t i = 0; i < looks_.size(); ++i) {
        // Equal hashes do not prove equal names, and a look may differ in more than its material,
        // so SameLook has the final word.
        if (looks_[i].hash == hash && SameLook(*looks_[i].first, mesh)) return i;
    }
    // The first mesh of a look stands for it in later comparisons. Its rank is a placeholder until
    // RankLooks fills it in.
    looks_.push_back({&mesh, hash, 0});
    return looks_.size() - 1;
}

// Turns every drawn opaque mesh's look index into the rank of its look in look order, and empties the table.
void GlRenderer::RankLooks() {
    // Sorts indices instead of the table, since the meshes still refer to table positions. If
    // looks were met as C, A, B, the sorted order is 1, 2, 0, so C gets rank 2, A rank 0 and B
    // rank 1.
    lookOrder_.resize(looks_.size());
    for (size_t i = 0; i < looks_.size(); ++i) lookOrder_[i] = i;
    std::sort(lookOrder_.begin(), lookOrder_.end(),
              [this](size_t a, size_t b) { return LookBefore(*looks_[a].first, *looks_[b].first); });
    for (size_t rank = 0; rank < lookOrder_.size(); ++rank) looks_[lookOrder_[rank]].rank = rank;
    for (MeshInstance& m : frame_.meshes) {
        if (m.lookRank != kNoLook) m.lookRank = looks_[m.lookRank].rank;
    }
    // The entries point at this frame's meshes, so they must not last into the next frame.
    looks_.clear();
}

// One instanced draw per run of equal looks.
void GlRenderer::DrawRuns(const std::vector<const MeshInstance*>& order, size_t first, size_t last,
                          size_t firstInstance) {
    // The range runs from first up to but not including last. firstInstance is where the list's
    // own first mesh sits in the instance buffer.
    if (first >= last) return;
    for (size_t begin = first; begin < last;) {
        size_t end = begin + 1;
        while (end < last && SameLook(*order[end], *order[begin])) ++end;
        // The run's first mesh chooses the program and the geometry for the whole run, so looks
        // may count as the same only if they agree on both.
        MeshProgram(*order[begin]).Use();
        // With 50 opaque meshes ahead in the buffer, a transparent run starting at position 2
        // reads from instance 52.
        meshes_.Draw(order[begin]->mesh, instanceBuffer_, firstInstance + begin, static_cast<GLsizei>(end - begin));
        ++stats_.drawCalls;
        begin = end;
    }
}

// The sprite's texture, with its uv rect and pivot in `uvPivot`; the white texture and the whole
// square when the sprite cannot be found.
uint32_t GlRenderer::ResolveSprite(const engine::SpriteRenderer& sprite, std::array<float, 6>& uvPivot) {
    // Holds u, v, width and height of the uv rect, then the pivot. These defaults stay when the
    // white texture is returned.
    uvPivot = {0, 0, 1, 1, 0.5f, 0.5f};
    std::string_view atlasName = sprite.atlas;
    // Written as an asset path ("Atlas/Common") or as the bare atlas name.
    if (atlasName.starts_with("Atlas/")) atlasName.remove_prefix(6);
    const engine::ui::SpriteAtlas* atlas = atlasName.empty() ? nullptr : engine::ui::SpriteAtlas::Load(atlasName);
    const engine::ui::Sprite* found = atlas ? atlas->Find(sprite.sprite) : nullptr;
    const UiTexture* texture = found ? &textures_.Of(*atlas) : nullptr;
    if (!texture || !texture->id) {
        // A sprite that cannot be drawn would otherwise be reported again in each frame, so the
        // set lets a given atlas and sprite pair warn once.
        const std::string key = sprite.atlas + "/" + sprite.sprite;
        if (warnedSprites_.insert(key).second) {
            engine::Log::Warning("World sprite " + key + " not found; drawing " + sprite.node().FullPath() + " plain");
        }
        return whiteTexture_;
    }
    // Sprite rects are divided by the atlas's stated size, or by the texture's pixel size when the
    // atlas states none. A rect at x 64 and 32 wide in a 256 wide atlas becomes u 0.25 and width
    // 0.125.
    const engine::Vec2 size = atlas->Size().x > 0 && atlas->Size().y > 0
                                  ? atlas->Size()
                                  : engine::Vec2{static_cast<float>(texture->width), static_cast<float>(texture->height)};
    uvPivot = {found->rect.x / size.x, found->rect.y / size.y, found->rect.width / size.x,
               found->rect.height / size.y, found->pivot.x, found->pivot.y};
    return texture->id;
}

// Sorts the sprites far to near, fills their instance buffer and sets their program up.
void GlRenderer::PrepareSprites(const FrameView& view, const Lighting& lighting) {
    // Cleared before the early return, so DrawSeeThrough finds no sprites left from the previous
    // frame.
    sprites_.clear();
    spriteTextures_.clear();
    for (SpriteInstance& s : frame_.sprites) {
        s.depth = engine::Vec3::Dot(s.centre - view.position, view.forward);
        sprites_.push_back(&s);
    }
    if (sprites_.empty()) return;
    stats_.sprites = static_cast<int>(sprites_.size());
    // The stable sort keeps sprites of equal depth in the order they were collected, so
    // overlapping ones do not swap places between frames.
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const SpriteInstance* a, const SpriteInstance* b) { return a->depth > b->depth; });
    scratch_.clear();
    std::array<float, 6> uvPivot{};
    for (const SpriteInstance* s : sprites_) {
        // Filled in sorted order, so entry i is the texture of sprites_[i], as DrawSprites
        // expects.
        spriteTextures_.push_back(ResolveSprite(*s->renderer, uvPivot));
        const engine::Color c = s->renderer->color;
        // Four groups of four floats: centre with an unused 0, size and pivot, uv rect, colour.
        // The padding keeps each group on one four-float attribute. ResolveSprite puts the pivot
        // last, so it is taken out of order here.
        scratch_.insert(scratch_.end(), {s->centre.x, s->centre.y, s->centre.z, 0, s->size.x, s->size.y});
        scratch_.insert(scratch_.end(), {uvPivot[4], uvPivot[5], uvPivot[0], uvPivot[1], uvPivot[2], uvPivot[3]});
        scratch_.insert(scratch_.end(), {c.r, c.g, c.b, c.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    spriteShader_.Use();
    SetViewUniforms(spriteShader_, view);
    Uniform(spriteShader_.Uniform("uRight"), view.right);
    Uniform(spriteShader_.Uniform("uUp"), view.up);
    SetFog(spriteShader_, *lighting.sky);
}

// Merges two lists that are each sorted far to near. With meshes at depths 30 and 10 and sprites
// at 20, 15 and 5, it draws mesh 30, sprites 20 and 15, mesh 10, then sprite 5.
void GlRenderer::DrawSeeThrough() {
    size_t mesh = 0, sprite = 0;
    // Whether the next mesh lies beyond the next sprite (ties go to the mesh).
    const auto meshFirst = [&](size_t m, size_t s) {
        // Tested before the depths are read, so neither list is indexed past its end. Once the
        // meshes run out the sprites win, and the other way round.
        if (m == transparent_.size()) return false;
        return s == sprites_.size() || transparent_[m]->depth >= sprites_[s]->depth;
    };
    while (mesh < transparent_.size() || sprite < sprites_.size()) {
        // Everything of one kind that lies beyond the next of the other goes in one go.
        if (meshFirst(mesh, sprite)) {
            size_t end = mesh + 1;
            while (meshFirst(end, sprite)) ++end;
            // Set for every mesh batch, as a sprite batch before it leaves the premultiplied blend
            // behind.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            DrawRuns(transparent_, mesh, end, opaque_.size());
            mesh = end;
        } else {
            // The sprite at the front is known to go next, so the scan starts one past it and the
            // batch holds at least one.
            size_t end = sprite + 1;
            while (end < sprites_.size() && !meshFirst(mesh, end)) ++end;
            DrawSprites(sprite, end);
            sprite = end;
        }
    }
}

// One instanced draw per run of sprites from one texture.
void GlRenderer::DrawSprites(size_t first, size_t last) {
    spriteShader_.Use();
    // A mesh batch just before may have switched culling on, which could drop a sprite's square.
    glDisable(GL_CULL_FACE);
    // Atlas pixels hold premultiplied alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    constexpr GLsizei stride = kSpriteFloats * sizeof(float);
    for (size_t begin = first; begin < last;) {
        size_t end = begin + 1;
        while (end < last && spriteTextures_[end] == spriteTextures_[begin]) ++end;
        glBindTexture(GL_TEXTURE_2D, spriteTextures_[begin]);
        // Byte offset of the run's first sprite. With 64 bytes a sprite, a run starting at sprite
        // 3 reads from byte 192.
        const size_t base = begin * stride;
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(base + column * 4 * sizeof(float)));
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - begin));
        ++stats_.drawCalls;
        begin = end;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::DrawParticles(const FrameView& view, const Lighting& lighting) {
    scratch_.clear();
    for (const engine::ParticleSystem* system : frame_.particles) {
        for (const engine::Particle& p : system->Particles()) {
            // Runs from 1 for a new particle to 0 at its end. Halfway through, a particle has 0.75
            // of the system's size and half its alpha, and at the end it is half size and
            // invisible.
            const float life = 1 - std::clamp(p.Fraction(), 0.0f, 1.0f);
            const engine::Color c = system->color;
            scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, system->size * (0.5f + 0.5f * life),
                                             c.r, c.g, c.b, c.a * life});
        }
    }
    // Particles of all systems go out in one draw, in the order collected and not sorted by depth.
    // An empty set returns before any upload.
    const GLsizei count = static_cast<GLsizei>(scratch_.size() / kParticleFloats);
    if (count == 0) return;
    stats_.particles = count;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    particleShader_.Use();
    SetViewUniforms(particleShader_, view);
    Uniform(particleShader_.Uniform("uRight"), view.right);
    Uniform(particleShader_.Uniform("uUp"), view.up);
    SetFog(particleShader_, *lighting.sky);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++stats_.drawCalls;
}

void GlRenderer::DrawTrails(const FrameView& view, const Lighting& lighting) {
    scratch_.clear();
    std::vector<engine::Vec3> path;
    std::vector<float> ages;
    for (const engine::TrailRenderer* trail : frame_.trails) {
        // The ages below are divided by this time, so zero must not get through.
        if (trail->time <= 0) continue;
        path.clear();
        ages.clear();
        for (const engine::TrailPoint& p : trail->Points()) {
            path.push_back(p.position);
            ages.push_back(p.age);
        }
        const engine::Vec3 head = trail->node().Position();
        // The newest point comes last, so the node's present position is added after it with age 0
        // and the ribbon reaches the object. It is left out when the last point is already there,
        // which would make a segment with no length.
        if (path.empty() || engine::Vec3::Distance(path.back(), head) > 1e-4f) {
            path.push_back(head);
            ages.push_back(0);
        }
        // A path of one point yields no segment, since a segment takes two.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const float f0 = ages[i] / trail->time, f1 = ages[i + 1] / trail->time;
            // The side depends on the point and its neighbours, not on the segment. Two segments
            // meeting at a point therefore compute the same edges there and join without a gap.
            // Half the width goes to either side of the path.
            const engine::Vec3 s0 = RibbonSide(path, i, view) * (0.5f * trail->WidthAt(f0));
            const engine::Vec3 s1 = RibbonSide(path, i + 1, view) * (0.5f * trail->WidthAt(f1));
            const engine::Color c0 = trail->ColorAt(f0), c1 = trail->ColorAt(f1);
            // Two triangles make up the strip between the points, sharing the diagonal from the
            // near left corner to the far right one. Culling is off by now, so their winding does
            // not matter.
            AppendVertex(scratch_, path[i] - s0, c0);
            AppendVertex(scratch_, path[i] + s0, c0);
            AppendVertex(scratch_, path[i + 1] + s1, c1);
            AppendVertex(scratch_, path[i] - s0, c0);
            AppendVertex(scratch_, path[i + 1] + s1, c1);
            AppendVertex(scratch_, path[i + 1] - s1, c1);
            ++stats_.trailSegments;
        }
    }
    const GLsizei count = static_cast<GLsizei>(scratch_.size() / kTrailFloats);
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, trailBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    trailShader_.Use();
    SetViewUniforms(trailShader_, view);
    SetFog(trailShader_, *lighting.sky);
    glBindVertexArray(trailVao_);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++stats_.drawCalls;
}

// Reads RGBA bytes from the framebuffer bound for reading, four per pixel and without gaps between
// rows. A size of zero or less gives an empty result.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL hands over the bottom row first, so the rows are copied in reverse. With a height of
        // 3, output row 0 comes from row 2, row 1 from row 1, and row 2 from row 0.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    return topDown;
}

}  // namespace platform
