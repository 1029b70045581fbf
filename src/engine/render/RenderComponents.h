#pragma once

namespace engine {

// Makes the render data known to templates: "Camera", "MeshRenderer", "Light", "SkyMaterial",
// "ParticleSystem", "TrailRenderer", "SpriteRenderer". Registering again updates the entries.
void RegisterRenderComponents();

}  // namespace engine
