/*
 * Flattens a scene into lists the renderer can draw from, and turns a camera into the matrix, axes
 * and spreads of a view. CollectFrame empties the output and goes depth first from each root,
 * handing down the parent's world matrix and whether a screen-space canvas governs the meshes.
 * Each component that takes part is sorted by kind and added to the matching list or slot. The
 * output borrows pointers to components, so it must not outlive them or be used after they change
 * place. MakeView is separate from the walk and accepts a null camera.
 */
#include "platform/sdl/GlFrameData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "platform/sdl/ComponentKinds.h"

namespace platform {

namespace {

// The scale along one of the node's axes: the length of that column of its world matrix.
float ColumnLength(const Mat4& world, int column) {
    // Rotation leaves this length unchanged, and a mirrored axis (negative scale) still gives a
    // positive result.
    return engine::Vec3{world.At(0, column), world.At(1, column), world.At(2, column)}.Length();
}

// What the frame wants of a component, by its type: the first kind it is of the ones the
// renderer draws (in the order the renderer has always asked), and whether it is a canvas.
enum class Drawn : unsigned char { Nothing, Mesh, Camera, Light, Sky, Particles, Trail, Sprite };
struct FrameKind {
    Drawn drawn = Drawn::Nothing;
    bool canvas = false;
};

// Looks at the type alone and at no state; whether a component is enabled or being destroyed is
// tested during the walk. The canvas test stands outside the chain, so it holds whatever the drawn
// kind is.
FrameKind ClassifyForFrame(const engine::Component& c) {
    FrameKind kind;
    kind.canvas = dynamic_cast<const engine::ui::Canvas*>(&c) != nullptr;
    if (dynamic_cast<const engine::MeshRenderer*>(&c)) {
        kind.drawn = Drawn::Mesh;
    } else if (dynamic_cast<const engine::Camera*>(&c)) {
        kind.drawn = Drawn::Camera;
    } else if (dynamic_cast<const engine::Light*>(&c)) {
        kind.drawn = Drawn::Light;
    } else if (dynamic_cast<const engine::SkyMaterial*>(&c)) {
        kind.drawn = Drawn::Sky;
    } else if (dynamic_cast<const engine::ParticleSystem*>(&c)) {
        kind.drawn = Drawn::Particles;
    } else if (dynamic_cast<const engine::TrailRenderer*>(&c)) {
        kind.drawn = Drawn::Trail;
    } else if (dynamic_cast<const engine::SpriteRenderer*>(&c)) {
        kind.drawn = Drawn::Sprite;
    }
    return kind;
}

// One frame's walk: the kinds met so far, and where the frame goes.
struct FrameWalk {
    ComponentKinds<FrameKind> kinds;
    FrameData& out;

    FrameKind KindOf(const engine::Component& c) { return kinds.Of(c, ClassifyForFrame); }
};

void CollectMesh(engine::Component& c, const Mat4& world, FrameData& out) {
    auto* mesh = KnownAs<engine::MeshRenderer>(c);
    // The material is a pointer to the component's own string, not a copy. The fields after the
    // colour keep their defaults until the renderer fills them in.
    out.meshes.push_back({mesh->mesh, &mesh->material, world, mesh->color});
}

// `inScreenUi`: the node's nearest canvas covers the screen, so the user interface draws its meshes.
void CollectComponent(engine::Component& c, Drawn drawn, const Mat4& world, bool inScreenUi, FrameData& out) {
    switch (drawn) {
        case Drawn::Nothing:
            return;
        case Drawn::Mesh:
            if (!inScreenUi) CollectMesh(c, world, out);
            return;
        case Drawn::Camera:
            // The lowest depth wins, and the strict comparison keeps the first camera met on a
            // tie: depths 1, 0, 0 in walk order select the second.
            if (auto* camera = KnownAs<engine::Camera>(c); !out.camera || camera->depth < out.camera->depth) {
                out.camera = camera;
            }
            return;
        case Drawn::Light:
            // The first light in walk order is kept and later ones are ignored; the sky below
            // follows the same rule.
            if (!out.light) out.light = KnownAs<engine::Light>(c);
            return;
        case Drawn::Sky:
            if (!out.sky) out.sky = KnownAs<engine::SkyMaterial>(c);
            return;
        case Drawn::Particles:
            if (auto* particles = KnownAs<engine::ParticleSystem>(c); !particles->Particles().empty()) {
                out.particles.push_back(particles);
            }
            return;
        case Drawn::Trail:
            out.trails.push_back(KnownAs<engine::TrailRenderer>(c));
            return;
        case Drawn::Sprite:
            if (auto* sprite = KnownAs<engine::SpriteRenderer>(c); sprite->color.a > 0 && !sprite->sprite.empty()) {
                // The fourth column of the world matrix is the node's position. The size takes
                // only the scale: a width of 2 on a node scaled by 3 along x becomes 6, however
                // the node is turned.
                out.sprites.push_back({sprite, {world.At(0, 3), world.At(1, 3), world.At(2, 3)},
                                       {sprite->size.x * ColumnLength(world, 0), sprite->size.y * ColumnLength(world, 1)}});
            }
            return;
    }
}

bool TakesPart(const engine::Component& c) { return c.Enabled() && !c.IsDestroying(); }

// The node's first canvas (destroyed ones aside) decides for all of its meshes, those listed
// before it too.
void CollectComponents(const engine::Node& node, const Mat4& world, bool& inScreenUi, FrameWalk& walk) {
    for (const auto& c : node.Components()) {
        if (walk.KindOf(*c).canvas && !c->IsDestroying()) {
            // Overrides what the parent handed down, so a world-space canvas below a screen-space
            // one brings its meshes back into the scene. A disabled canvas still decides, as only
            // destruction is tested here.
            inScreenUi = !KnownAs<engine::ui::Canvas>(*c)->IsWorldSpace();
            break;
        }
    }
    for (const auto& c : node.Components()) {
        if (TakesPart(*c)) CollectComponent(*c, walk.KindOf(*c).drawn, world, inScreenUi, walk.out);
    }
}

// The flag is this call's own copy: a canvas found on the node changes it for the node's children,
// but not for its siblings.
void CollectNode(const engine::Node& node, const Mat4& parent, bool inScreenUi, FrameWalk& walk) {
    // Leaves before the children are reached, so an inactive node hides its whole subtree.
    if (!node.ActiveSelf()) return;
    const Mat4 world = parent * Mat4::Pose(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    CollectComponents(node, world, inScreenUi, walk);
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        PrefetchSiblingsAhead(node, i);
        CollectNode(*node.Child(i), world, inScreenUi, walk);
    }
}

}  // namespace

// Clearing a vector keeps its capacity, so reusing one FrameData spares most allocations in later
// frames.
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
    FrameWalk walk{{}, out};
    for (size_t i = 0; i < scene.RootCount(); ++i) CollectNode(*scene.Root(i), Mat4{}, false, walk);
}

FrameView MakeView(const engine::Camera* camera, int width, int height) {
    FrameView view;
    // A side of zero counts as one pixel, which avoids a division by zero: 0 x 0 gives an aspect
    // of 1.
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    engine::Quat rotation = engine::Quat::Euler(30, 0, 0);
    view.position = {0, 8, -14};
    float fov = 60, nearClip = 0.3f, farClip = 1000;
    if (camera) {
        rotation = camera->node().Rotation();
        view.position = camera->node().Position();
        fov = camera->fieldOfView;
        nearClip = std::max(camera->nearClip, 0.001f);
        // The projections divide by far minus near, so far is kept beyond near: near 0.3 with far
        // 0.1 gives far 0.31.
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
        // Pi / 360 halves the angle and converts it to radians: 60 degrees gives tan 30, about
        // 0.577, and at 16:9 the horizontal spread is about 1.026.
        view.spreadY = std::tan(fov * 3.14159265f / 360.0f);
        view.spreadX = view.spreadY * aspect;
        view.viewProjection = Mat4::Perspective(fov, aspect, nearClip, farClip) * toView;
    }
    return view;
}

}  // namespace platform
