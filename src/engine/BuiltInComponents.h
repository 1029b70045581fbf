#pragma once

namespace engine {

// Registers the engine's own component types (user interface, animator) with the component
// registry, so templates can name them. Cheap and idempotent: the one loader of templates calls it
// before every build, and again after a test has reset the registry.
void RegisterBuiltInComponents();

}  // namespace engine
