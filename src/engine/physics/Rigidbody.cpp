/*
 * Keeps a body's settings and motion usable whether or not a Bullet body exists for it. Settings
 * are checked or compared, stored, and the record is marked dirty so the world rebuilds from them
 * at its next step. Velocities, forces and torques mostly go straight to a live dynamic body;
 * otherwise they collect in members until there is one to take them. The record_ pointer links
 * both sides: null means not joined, and a record may also exist without its Bullet body.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/physics/PhysicsRecord.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// One NaN or infinite component rejects the whole vector, before it can reach Bullet's state or
// the node's pose.
bool RigidbodyFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// The strings are the names templates use, so they must stay as they are even if a member is
// renamed.
void Rigidbody::Register() {
    ComponentRegistry::Instance()
        .Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("freezeRotation", &Rigidbody::freezeRotation_)
        .Enum("interpolation", &Rigidbody::interpolation_,
              {{"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}});
}

// Testing !(mass > 0) instead of mass <= 0 also refuses NaN, which fails every ordered comparison;
// infinity passes that test and is caught by isfinite. A refused value leaves the old mass in
// place.
void Rigidbody::SetMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("Rigidbody: a mass of " + std::to_string(mass) + " is refused (it must be positive)");
        return;
    }
    mass_ = mass;
    SettingsChanged();
}

// Unlike mass, zero is valid here: the velocity is then divided by 1 and nothing is lost.
void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Error("Rigidbody: a drag of " + std::to_string(drag) + " is refused");
        return;
    }
    drag_ = drag;
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Error("Rigidbody: an angular drag of " + std::to_string(drag) + " is refused");
        return;
    }
    angularDrag_ = drag;
    SettingsChanged();
}

// Setting the value it already has returns early, which spares the body a needless rebuild.
void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    SettingsChanged();
}

// Both tests are needed: a record without a Bullet body still counts as out of the world, so
// callers may dereference record_->rigid once this is true.
bool Rigidbody::InWorld() const { return record_ && record_->rigid; }

// While the body is in the world Bullet's value is the current one, since collisions, gravity and
// drag change it there; velocity_ is only read outside it.
Vec3 Rigidbody::Velocity() const { return InWorld() ? FromBt(record_->rigid->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!RigidbodyFinite(velocity)) {
        Log::Error("Rigidbody: a non-finite velocity is refused");
        return;
    }
    velocity_ = velocity;
    if (InWorld() && record_->IsDynamic()) {
        record_->rigid->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        record_->rigid->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return InWorld() ? FromBt(record_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (!RigidbodyFinite(radiansPerSecond)) {
        Log::Error("Rigidbody: a non-finite angular velocity is refused");
        return;
    }
    angularVelocity_ = radiansPerSecond;
    if (InWorld() && record_->IsDynamic()) {
        btRigidBody& rigid = *record_->rigid;
        // The angular factor scales spin per axis; an axis with factor 0 gets none, so a locked
        // axis stays locked even when code sets a spin.
        rigid.setAngularVelocity(ToBt(radiansPerSecond) * rigid.getAngularFactor());
        rigid.activate(true);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!RigidbodyFinite(force)) {
        Log::Error("Rigidbody: a non-finite force is refused");
        return;
    }
    // Tests the setting and not the record, so a switch by SetKinematic counts at once, before the
    // body is rebuilt.
    if (!isKinematic_) ApplyForce(force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!RigidbodyFinite(torque)) {
        Log::Error("Rigidbody: a non-finite torque is refused");
        return;
    }
    if (!isKinematic_) ApplyTorque(torque, mode);
}

// Reduces four modes to two quantities. Force and Acceleration become a force for the coming step:
// an acceleration of 3 on mass 2 is a force of 6. Impulse and VelocityChange become an immediate
// change of velocity: an impulse of 10 on mass 2 adds 5.
void Rigidbody::ApplyForce(Vec3 force, ForceMode mode) {
    const bool live = InWorld() && record_->IsDynamic();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            const Vec3 f = mode == ForceMode::Force ? force : force * mass_;
            if (live) {
                record_->rigid->applyCentralForce(ToBt(f));
            } else {
                // Summed, so several calls made while there is no live dynamic body add up as they
                // would on one.
                pendingForce_ += f;
            }
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            const Vec3 dv = mode == ForceMode::Impulse ? force / mass_ : force;
            if (live) {
                btRigidBody& rigid = *record_->rigid;
                rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBt(dv));
            } else {
                velocity_ += dv;
            }
            break;
        }
    }
    if (live) record_->rigid->activate(true);
}

// Spin needs the inertia, which depends on the built shape, so without a live body torques and
// torque impulses are stored separately and not turned into a velocity here. Acceleration is
// stored even for a live body; the other modes reach it at once.
void Rigidbody::ApplyTorque(Vec3 torque, ForceMode mode) {
    const bool live = InWorld() && record_->IsDynamic();
    switch (mode) {
        case ForceMode::Force:
            if (live) {
                record_->rigid->applyTorque(ToBt(torque));
            } else {
                pendingTorque_ += torque;
            }
            break;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse:
            if (live) {
                record_->rigid->applyTorqueImpulse(ToBt(torque));
            } else {
                pendingTorqueImpulse_ += torque;
            }
            break;
        case ForceMode::VelocityChange:
            if (live) {
                btRigidBody& rigid = *record_->rigid;
                rigid.setAngularVelocity(rigid.getAngularVelocity() + ToBt(torque) * rigid.getAngularFactor());
            } else {
                angularVelocity_ += torque;
            }
            break;
    }
    if (live) record_->rigid->activate(true);
}

// Only the node is moved here; the physics body catches up when the world next steps.
void Rigidbody::MovePosition(Vec3 worldPosition) {
    if (!RigidbodyFinite(worldPosition)) {
        Log::Error("Rigidbody: a non-finite position is refused");
        return;
    }
    node().SetPosition(worldPosition);
}

void Rigidbody::MoveRotation(Quat worldRotation) { node().SetRotation(worldRotation); }

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddBody(*this); }

void Rigidbody::OnDisable() {
    // The record is dereferenced by the world's side of this link, so a body that never joined is
    // skipped.
    if (record_) PhysicsWorld::Instance().RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
    // Without a record there is nothing to rebuild; the stored settings are simply there when the
    // body joins.
    if (record_) PhysicsWorld::Instance().MarkDirty(*record_);
}

}  // namespace engine
