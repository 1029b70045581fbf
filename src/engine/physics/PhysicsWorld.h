#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Singleton.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class FrameLoop;
class Node;
class Rigidbody;
struct PhysicsRecord;

// The rigid-body world (Bullet underneath). Colliders and Rigidbodies join it while they are
// enabled and active and leave it when disabled, deactivated or destroyed.
//
// One Step(dt), run by the frame loop before the scene's FixedUpdate:
//   1. colliders and bodies changed since the last step are rebuilt;
//   2. static colliders, triggers and kinematic bodies take their node's pose; a dynamic body
//      whose node was moved by code is moved with it;
//   3. Bullet advances by exactly dt (one sub-step, so runs are repeatable);
//   4. dynamic bodies write their nodes;
//   5. trigger events go to the components of both nodes: Exit for pairs that stopped
//      overlapping (or lost a collider since the last step, while both nodes still exist), Enter
//      for new pairs, then Stay for every pair that overlapped before and still does. Overlaps
//      are those found at the start of the step. A callback may disable, deactivate or destroy
//      anything: events whose collider has left the world are dropped.
class PhysicsWorld : public Singleton<PhysicsWorld> {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Makes `loop` step the world in every fixed step (a world that was never made is skipped).
    static void DriveFrom(FrameLoop& loop);

    Vec3 Gravity() const { return gravity_; }
    // A non-finite gravity is logged and refused.
    void SetGravity(Vec3 gravity);

    // A non-positive or non-finite dt is logged and does nothing.
    void Step(float dt);

    // Nodes whose colliders overlap the sphere, each once.
    std::vector<Node*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
    // The nearest collider along the ray within maxDistance; false when nothing is hit.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);

    // Bullet objects in the world: one per body, one per trigger or static collider.
    size_t ObjectCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void MarkDirty(PhysicsRecord& record);

    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
