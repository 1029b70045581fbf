#include "platform/sdl/GlFrameData.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace platform {

namespace {

// The scale along one of the node's axes: the length of that column of its world matrix.
float ColumnLength(const Mat4& world, int column) {
    return engine::Vec3{world.At(0, column), world.At(1, column), world.At(2, column)}.Length();
}

// `inScreenUi`: the node's nearest canvas covers the screen, so the user interface draws its meshes.
void CollectComponent(engine::Component& c, const Mat4& world, bool inScreenUi, FrameData& out) {
    if (!c.Enabled() || c.IsDestroying()) return;
    if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(&c)) {
        if (!inScreenUi) out.meshes.push_back({mesh->mesh, &mesh->material, world, mesh->color});
    } else if (auto* camera = dynamic_cast<engine::Camera*>(&c)) {
        if (!out.camera || camera->depth < out.camera->depth) out.camera = camera;
    } else if (auto* light = dynamic_cast<engine::Light*>(&c)) {
        if (!out.light) out.light = light;
    } else if (auto* sky = dynamic_cast<engine::SkyMaterial*>(&c)) {
        if (!out.sky) out.sky = sky;
    } else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(&c)) {
        if (!particles->Particles().empty()) out.particles.push_back(particles);
    } else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(&c)) {
        out.trails.push_back(trail);
    } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&c)) {
        if (sprite->color.a > 0 && !sprite->sprite.empty()) {
            out.sprites.push_back({sprite, {world.At(0, 3), world.At(1, 3), world.At(2, 3)},
                                   {sprite->size.x * ColumnLength(world, 0), sprite->size.y * ColumnLength(world, 1)}});
        }
    }
}

void CollectNode(const engine::Node& node, const Mat4& parent, bool inScreenUi, FrameData& out) {
    if (!node.ActiveSelf()) return;
    if (const auto* canvas = node.GetComponent<engine::ui::Canvas>()) inScreenUi = !canvas->IsWorldSpace();
    const Mat4 world = parent * Mat4::Pose(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    for (const auto& c : node.Components()) CollectComponent(*c, world, inScreenUi, out);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectNode(*node.Child(i), world, inScreenUi, out);
}

}  // namespace

void FrameData::Clear() {
    camera = nullptr;
    light = nullptr;
    sky = nullptr;
    meshes.clear();
    particles.clear();
    trails.clear();
    sprites.clear();
}

void CollectFrame(const engine::Scene& scene, FrameData& out) {
    out.Clear();
    for (size_t i = 0; i < scene.RootCount(); ++i) CollectNode(*scene.Root(i), Mat4{}, false, out);
}

FrameView MakeView(const engine::Camera* camera, int width, int height) {
    FrameView view;
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    engine::Quat rotation = engine::Quat::Euler(30, 0, 0);
    view.position = {0, 8, -14};
    float fov = 60, nearClip = 0.3f, farClip = 1000;
    if (camera) {
        rotation = camera->node().Rotation();
        view.position = camera->node().Position();
        fov = camera->fieldOfView;
        nearClip = std::max(camera->nearClip, 0.001f);
        farClip = std::max(camera->farClip, nearClip + 0.01f);
        view.clearColor = camera->clearColor;
        view.drawSky = camera->drawSky;
    }
    view.right = rotation * engine::Vec3::Right();
    view.up = rotation * engine::Vec3::Up();
    view.forward = rotation * engine::Vec3::Forward();
    const Mat4 toView = Mat4::InverseRigid(view.position, rotation);
    if (camera && camera->orthographic) {
        view.spreadY = 0.25f;  // a gentle gradient; an orthographic view has no real angle
        view.spreadX = view.spreadY * aspect;
        view.viewProjection = Mat4::Orthographic(std::max(camera->orthographicSize, 0.001f), aspect, nearClip, farClip) * toView;
    } else {
        view.spreadY = std::tan(fov * 3.14159265f / 360.0f);
        view.spreadX = view.spreadY * aspect;
        view.viewProjection = Mat4::Perspective(fov, aspect, nearClip, farClip) * toView;
    }
    return view;
}

}  // namespace platform
