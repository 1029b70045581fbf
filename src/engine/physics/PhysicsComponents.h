#pragma once

namespace engine {

// Makes "Rigidbody", "SphereCollider" and "BoxCollider" known to templates. Registering again
// updates the entries.
void RegisterPhysicsComponents();

}  // namespace engine
