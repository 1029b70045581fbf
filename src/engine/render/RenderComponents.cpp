/*
 * Describes the public data members of the render components to the ComponentRegistry, so
 * templates can set them by name. The entry point fetches the shared registry and hands it to
 * file-local helpers, which pair each text name with a member pointer. These names are a contract
 * with the templates: a C++ member may be renamed while its string stays, but a changed string no
 * longer matches templates that use the old one. A new member is out of their reach until it gets
 * a line here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/template/ComponentRegistry.h"

namespace engine {

namespace {

// Members are bound directly, with no setter in between, so limits are applied where the values
// are used; Camera, for example, clamps a tiny orthographicSize when it computes pixels per unit.
void RegisterCamera(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor)
        .Field("drawSky", &Camera::drawSky)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("renderScale", &Camera::renderScale);
}

// Templates name the mesh in lower case, and the table turns that text into the enumerator. A mesh
// added to PrimitiveMesh needs a row here as well before a template can ask for it.
void RegisterMeshRenderer(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer")
        .Enum("mesh", &MeshRenderer::mesh,
              {{"box", PrimitiveMesh::Box},
               {"sphere", PrimitiveMesh::Sphere},
               {"cylinder", PrimitiveMesh::Cylinder},
               {"cone", PrimitiveMesh::Cone},
               {"plane", PrimitiveMesh::Plane},
               {"capsule", PrimitiveMesh::Capsule},
               {"funnel", PrimitiveMesh::Funnel}})
        .Field("color", &MeshRenderer::color)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows);
}

// Light and sky are separate components with separate entries, so a template can carry either
// without the other.
void RegisterLighting(ComponentRegistry& registry) {
    registry.Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
    registry.Register<SkyMaterial>("SkyMaterial")
        .Field("topColor", &SkyMaterial::topColor)
        .Field("horizonColor", &SkyMaterial::horizonColor)
        .Field("bottomColor", &SkyMaterial::bottomColor)
        .Field("cloudCover", &SkyMaterial::cloudCover)
        .Field("cloudColor", &SkyMaterial::cloudColor)
        .Field("rotation", &SkyMaterial::rotation)
        .Field("fog", &SkyMaterial::fog)
        .Field("fogColor", &SkyMaterial::fogColor)
        .Field("fogStart", &SkyMaterial::fogStart)
        .Field("fogEnd", &SkyMaterial::fogEnd)
        .Field("ambient", &SkyMaterial::ambient)
        .Field("material", &SkyMaterial::material);
}

void RegisterEffects(ComponentRegistry& registry) {
    // Only the settings are listed; the live particles, the play clock and the owed fraction are
    // private run-time state that Play and Simulate manage.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rate", &ParticleSystem::rate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size)
        .Field("color", &ParticleSystem::color)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles);
    registry.Register<TrailRenderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthKeys", &TrailRenderer::widthKeys)
        .Field("color", &TrailRenderer::color)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Field("atlas", &SpriteRenderer::atlas)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
}

}  // namespace

// The helpers do not depend on each other's entries, so their order is free; a new render
// component needs its registration in one of them or in a new helper called from here.
void RegisterRenderComponents() {
    auto& registry = ComponentRegistry::Instance();
    RegisterCamera(registry);
    RegisterMeshRenderer(registry);
    RegisterLighting(registry);
    RegisterEffects(registry);
}

}  // namespace engine
