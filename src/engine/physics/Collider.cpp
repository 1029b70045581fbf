/*
 * Connects a collider to the physics world. Enabling adds it and disabling removes it; in between,
 * a setter stores its value first and then calls ShapeChanged(), which marks the world's record
 * dirty.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace engine {

void Collider::SetCenter(Vec3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error("Collider: a non-finite center is refused");
        return;
    }
    center_ = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(PhysicsMaterial material) {
    // The comparisons are negated so that NaN, which fails every comparison, is refused as well.
    // Nothing is stored unless both values pass.
    if (!(material.bounciness >= 0 && material.bounciness <= 1) || !(material.friction >= 0) ||
        !std::isfinite(material.friction)) {
        Log::Error("Collider: bounciness " + std::to_string(material.bounciness) + " / friction " +
                   std::to_string(material.friction) + " refused (bounciness 0 to 1, friction 0 or more)");
        return;
    }
    bounciness_ = material.bounciness;
    friction_ = material.friction;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The search starts at the collider's own node and goes up. An inactive or disabled body does
    // not end it, so an ancestor further up can still be found.
    for (const Node* n = &node(); n; n = n->Parent()) {
        if (Rigidbody* body = n->GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled()) return body;
    }
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(*this); }

void Collider::OnDisable() {
    // No record: not in any world (or the world has been torn down already).
    if (record_) PhysicsWorld::Instance().RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // Without a record there is nothing to mark; the new value simply stays in the fields.
    if (record_) PhysicsWorld::Instance().MarkDirty(*record_);
}

}  // namespace engine
