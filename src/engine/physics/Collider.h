#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

struct PhysicsRecord;
class Rigidbody;

// The shape a collider asks the world for, in the node's local units (before its scale).
struct ColliderGeometry {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;      // spheres
    Vec3 size = Vec3::One();  // boxes: full edge lengths
};

// A collision volume on its node. While enabled and active it is in the PhysicsWorld: part of the
// node's Rigidbody when the node has one, otherwise a static collider that follows its node. A
// trigger takes part in no contact; it reports the colliders overlapping it to the components of
// both nodes (OnTriggerEnter / Stay / Exit), when at least one of the two moves by physics (its
// node, or an ancestor, has a Rigidbody). The node's lossy scale scales the shape; a sphere takes
// the largest axis.
//
// Template fields: "center", "isTrigger", "bounciness", "friction", and the shape's own.
class Collider : public Component {
public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    PhysicsMaterial Material() const { return {bounciness_, friction_}; }
    // Values outside [0, 1] for bounciness or below 0 for friction are logged and refused.
    void SetMaterial(PhysicsMaterial material);

    // The Rigidbody this collider moves with (its node's or the nearest ancestor's), or nullptr.
    Rigidbody* AttachedRigidbody() const;
    virtual ColliderGeometry Geometry() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape setters call this so the world rebuilds the collider before its next use.
    void ShapeChanged();
    template <class T>
    static void RegisterCommonFields(T& builder) {
        builder.Field("center", &Collider::center_)
            .Field("isTrigger", &Collider::isTrigger_)
            .Field("bounciness", &Collider::bounciness_)
            .Field("friction", &Collider::friction_);
    }

private:
    friend class PhysicsWorld;

    Vec3 center_;
    bool isTrigger_ = false;
    float bounciness_ = 0;
    float friction_ = 0.6f;
    PhysicsRecord* record_ = nullptr;  // set while the collider is in the world
    uint64_t serial_ = 0;              // identity in the world's trigger pairs, new at every join
};

}  // namespace engine
