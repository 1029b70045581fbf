#pragma once

// Internal to src/engine/physics: the only header that names Bullet. Nothing outside this folder
// includes it.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;
struct PhysicsRecord;

namespace physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vec3 position, Quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

// What each Bullet object of ours points back to (its user pointer).
struct ProxyInfo {
    PhysicsRecord* record = nullptr;
    Collider* collider = nullptr;  // nullptr for a body: its colliders are by compound child index
    bool trigger = false;
    bool moving = false;   // moves by physics: its node or an ancestor has a Rigidbody
    uint64_t owner = 0;    // serial of that Rigidbody (0: none); one body never meets itself
    bool dynamic = false;  // a non-kinematic body
    bool touches = true;   // false for a body without solid colliders
};

// A trigger, or a solid collider of a node without a Rigidbody: a Bullet object of its own.
struct SoloObject {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    btVector3 offset;  // the scaled centre, in the node's frame
    ProxyInfo info;
};

}  // namespace physics_detail

// One node's presence in the world: its enabled Rigidbody and colliders, and the Bullet objects
// built from them (rebuilt whenever something structural changes).
struct PhysicsRecord {
    Node* node = nullptr;
    size_t index = 0;  // in the world's list
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders;
    bool dirty = true;

    // Built state.
    bool built = false;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::vector<std::unique_ptr<btCollisionShape>> bodyShapes;
    std::vector<Collider*> bodyChildren;  // by compound child index
    physics_detail::ProxyInfo bodyInfo;
    std::vector<std::unique_ptr<physics_detail::SoloObject>> solos;
    // The node's pose when it was last read or written, to see code moving it.
    Vec3 position;
    Quat rotation;
    Vec3 scale;

    bool IsDynamic() const;
    bool Empty() const { return body == nullptr && colliders.empty(); }
};

}  // namespace engine
