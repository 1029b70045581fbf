#pragma once

#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

struct PhysicsRecord;

// Makes its node a body of the PhysicsWorld, shaped by the enabled non-trigger colliders on the
// same node (none: a body that touches nothing but still carries the node's triggers).
//
// Pose: a dynamic body writes its node's world position and rotation after every fixed step; a
// node moved by code between steps (Translate, SetPosition, MovePosition) takes the body with it,
// velocity kept. A kinematic body follows its node and pushes dynamic bodies out of its way;
// forces and velocities set on it are ignored. Velocities are in units and radians per second.
//
// Drag: each step divides the velocity by (1 + dt × drag) (angularDrag likewise for spin).
//
// Template fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation",
// "interpolation" ("None" or "Interpolate").
class Rigidbody : public Component {
public:
    static void Register();

    float Mass() const { return mass_; }
    // A mass that is not positive and finite is logged and refused.
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);

    // Non-finite vectors are logged and ignored, as is anything on a kinematic body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Moves the node; a kinematic body sweeps there during the next step, pushing what it meets.
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    bool InWorld() const;
    void SettingsChanged();
    void ApplyForce(Vec3 force, ForceMode mode);
    void ApplyTorque(Vec3 torque, ForceMode mode);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;

    // What the body carries while it is out of the world (or being rebuilt).
    Vec3 velocity_;
    Vec3 angularVelocity_;
    Vec3 pendingForce_;
    Vec3 pendingTorque_;
    Vec3 pendingTorqueImpulse_;
    Vec3 pendingAngularAcceleration_;  // applied by the world at the next step
    PhysicsRecord* record_ = nullptr;
    uint64_t serial_ = 0;  // new at every join; the colliders moving with it carry it
};

}  // namespace engine
