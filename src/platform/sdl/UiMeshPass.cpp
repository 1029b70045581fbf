/*
 * Draws models into the user interface in framebuffer pixels, clearing the depth buffer for each
 * numbered group. After Init, a frame runs Begin, then Measure and Add for its meshes, then Draw
 * for a group; Add takes the extent because the group's depth range shapes the projection. Draw
 * leaves its own program and blending behind, so the caller must set its state again, as UiBatch
 * does after its drawer.
 */
#include "platform/sdl/UiMeshPass.h"

#include <algorithm>

#include "platform/sdl/GlShaderSources.h"
#include "platform/sdl/MeshLook.h"
#include "platform/sdl/UiGl.h"

namespace platform {

namespace {

// Light travelling right, down and into the screen: the upper left front of a model is lit.
constexpr engine::Vec3 kKeyLightDirection{0.45f, -0.6f, 0.66f};
constexpr engine::Color kKeyLight{0.72f, 0.70f, 0.66f, 1};
constexpr engine::Color kAmbient{0.48f, 0.50f, 0.55f, 1};

}  // namespace

UiMeshPass::~UiMeshPass() { Shutdown(); }

bool UiMeshPass::Init() {
    if (ready_) return true;
    const bool built = shader_.Build("UI mesh", {shaders::kVersion, shaders::kMeshVertex},
                                     {shaders::kVersion, shaders::kFog, shaders::kMeshFragment});
    if (!built) return false;
    primitives_.Build();
    glGenBuffers(1, &instanceBuffer_);
    ready_ = true;
    return true;
}

void UiMeshPass::Shutdown() {
    if (!ready_) return;
    if (HasCurrentGlContext()) {
        shader_.Destroy();
        primitives_.Destroy();
        glDeleteBuffers(1, &instanceBuffer_);
    } else {
        shader_.Forget();
    }
    instanceBuffer_ = 0;
    ready_ = false;
}

void UiMeshPass::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    // Clearing keeps the vectors' room. The old depth ranges stay until Add finds the group empty
    // and starts its range afresh.
    for (size_t i = 0; i < used_; ++i) groups_[i].meshes.clear();
    used_ = 0;
}

UiMeshPass::Extent UiMeshPass::Measure(const MeshInstance& mesh) const {
    const GlPrimitives::Bounds& local = primitives_.BoundsOf(mesh.mesh);
    engine::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the counter pick the corner: 5, binary 101, is max x, min y, max z. Since
        // the box is transformed rather than the mesh, the extent of a turned model may be larger
        // than the model.
        const engine::Vec3 p = mesh.model.TransformPoint({corner & 1 ? local.max.x : local.min.x,
                                                          corner & 2 ? local.max.y : local.min.y,
                                                          corner & 4 ? local.max.z : local.min.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {engine::Rect::FromMinMax({lo.x, lo.y}, {hi.x, hi.y}), lo.z, hi.z};
}

void UiMeshPass::Add(size_t group, const MeshInstance& mesh, const Extent& extent) {
    if (groups_.size() <= group) groups_.resize(group + 1);
    // Group numbers may come in any order and leave gaps; a skipped group stays empty and Draw
    // answers 0 for it.
    used_ = std::max(used_, group + 1);
    Group& g = groups_[group];
    if (g.meshes.empty()) {
        g.zMin = extent.zMin;
        g.zMax = extent.zMax;
    }
    g.zMin = std::min(g.zMin, extent.zMin);
    g.zMax = std::max(g.zMax, extent.zMax);
    g.meshes.push_back(mesh);
}

int UiMeshPass::Draw(size_t number) {
    if (!ready_ || number >= used_ || groups_[number].meshes.empty() || width_ <= 0 || height_ <= 0) return 0;
    Group& group = groups_[number];
    // Equal looks must be neighbours, as DrawMeshes joins only those. The instances are appended
    // after the sort because they are addressed by their index in the sorted list.
    std::stable_sort(group.meshes.begin(), group.meshes.end(), LookBefore);
    scratch_.clear();
    for (const MeshInstance& m : group.meshes) GlPrimitives::AppendInstance(scratch_, m);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);

    // Inside the clip the batch has set (the scissor), the model starts on an empty depth buffer.
    glDepthMask(GL_TRUE);
    // The clear obeys the depth mask, so depth writing has to be on first.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);  // the pixel space is left-handed, like the scene's
    glEnable(GL_BLEND);
    // Alpha takes the source factor one so that it adds up as coverage: 0.5 over an empty pixel
    // stays 0.5, where the colour's factor would make it 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    SetUniforms(group);
    const bool seeThrough = std::any_of(group.meshes.begin(), group.meshes.end(),
                                        [](const MeshInstance& m) { return m.color.a < 1.0f; });
    int calls = 0;
    if (seeThrough) {
        // A fading model (a window fading in) fades as one surface: its depth is laid first, so
        // each pixel blends only the model's nearest face, not the faces behind it as well.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        calls += DrawMeshes(group);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The second pass meets the very depths the first one laid, which GL_LESS would reject.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    }
    calls += DrawMeshes(group);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return calls;
}

int UiMeshPass::DrawMeshes(const Group& group) {
    int calls = 0;
    for (size_t begin = 0; begin < group.meshes.size();) {
        // For looks A, A, B this draws two instances from index 0 and then one from index 2.
        size_t end = begin + 1;
        while (end < group.meshes.size() && SameLook(group.meshes[end], group.meshes[begin])) ++end;
        primitives_.Draw(group.meshes[begin].mesh, instanceBuffer_, begin, static_cast<GLsizei>(end - begin));
        ++calls;
        begin = end;
    }
    return calls;
}

// Framebuffer pixels straight to clip space; the group's depth range, with a margin, to the
// depth buffer's.
void UiMeshPass::SetUniforms(const Group& group) const {
    // The margin keeps a flat model, whose two depths are equal, from giving a zero range to
    // divide by. With zMin 0 and zMax 8 the planes are -1 and 9, the scale is 0.2 and the offset
    // -0.8, so they land on -1 and 1.
    const float nearZ = group.zMin - 1, farZ = group.zMax + 1;
    Mat4 toClip;
    toClip.m = {2.0f / static_cast<float>(width_), 0, 0, 0, 0, 2.0f / static_cast<float>(height_), 0, 0, 0, 0,
                2.0f / (farZ - nearZ), 0, -1, -1, -(farZ + nearZ) / (farZ - nearZ), 1};
    glUniformMatrix4fv(shader_.Uniform("uViewProjection"), 1, GL_FALSE, toClip.m.data());
    glUniform3f(shader_.Uniform("uCameraPosition"), 0, 0, nearZ);
    const engine::Vec3 light = kKeyLightDirection.Normalized();
    glUniform3f(shader_.Uniform("uSunDirection"), light.x, light.y, light.z);
    glUniform3f(shader_.Uniform("uSunColor"), kKeyLight.r, kKeyLight.g, kKeyLight.b);
    glUniform3f(shader_.Uniform("uAmbient"), kAmbient.r, kAmbient.g, kAmbient.b);
    glUniform4f(shader_.Uniform("uFogColor"), 0, 0, 0, 0);
    glUniform3f(shader_.Uniform("uFog"), 0, 1, 0);  // no fog
}

}  // namespace platform
