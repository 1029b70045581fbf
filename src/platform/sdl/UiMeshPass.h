#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Rect.h"
#include "platform/sdl/GlFrameData.h"
#include "platform/sdl/GlPrimitives.h"
#include "platform/sdl/GlShader.h"

namespace platform {

// Draws the 3D models that sit in the user interface (meshes under a screen-space canvas) at
// their places in the interface's painter order. A model is a group of meshes posed in
// framebuffer pixels (x right, y up, z into the screen); it is drawn with an orthographic view
// of those pixels under a fixed key light from the upper left, without fog, its meshes
// depth-tested among themselves only: the depth buffer is cleared for every group, so a model
// never hides behind the scene or an earlier model. Self-occlusion needs a depth buffer in the
// framebuffer; without one the meshes are still drawn, closed ones with back faces culled.
//
// Usage with a current GL 3.3 context: Init once; every frame Begin, Add the meshes of each group
// (numbered by UiBatch::AddExternal), and Draw each group where the batch asks for it.
class UiMeshPass {
public:
    // Where a mesh lands: its framebuffer box and its depth range in pixels.
    struct Extent {
        engine::Rect box;
        float zMin = 0, zMax = 0;
    };

    UiMeshPass() = default;
    ~UiMeshPass();
    UiMeshPass(const UiMeshPass&) = delete;
    UiMeshPass& operator=(const UiMeshPass&) = delete;

    // False (logged) when the program does not build; the models are then left out.
    bool Init();
    void Shutdown();
    bool Ready() const { return ready_; }

    void Begin(int width, int height);
    Extent Measure(const MeshInstance& mesh) const;
    void Add(size_t group, const MeshInstance& mesh, const Extent& extent);
    // Answers the draw calls made.
    int Draw(size_t group);

private:
    struct Group {
        std::vector<MeshInstance> meshes;
        float zMin = 0, zMax = 0;
    };

    void SetUniforms(const Group& group) const;
    int DrawMeshes(const Group& group);

    bool ready_ = false;
    GlShader shader_;
    GlPrimitives primitives_;
    GLuint instanceBuffer_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<Group> groups_;
    size_t used_ = 0;  // groups of this frame; later ones keep their storage for the next frames
    std::vector<float> scratch_;
};

}  // namespace platform
