/*
 * Registers the body and the two collider shapes by calling each type's static Register function.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
    Rigidbody::Register();
    SphereCollider::Register();
    BoxCollider::Register();
}

}  // namespace engine
