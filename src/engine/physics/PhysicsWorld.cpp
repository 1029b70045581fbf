/*
 * Mirrors colliders and rigid bodies into a Bullet world, steps it, and reports trigger overlaps
 * and query hits in terms of nodes. Each node with physics components in the world has one record,
 * and a dirty record gets its Bullet objects rebuilt at the next step or query. A step runs in a
 * fixed order: rebuild, read node poses, simulate, write dynamic poses back, compare overlaps with
 * the last step's, then call the components. Tearing down a dynamic body saves its velocities and
 * unspent forces on the Rigidbody, so a rebuild carries them over.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecord.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::MakeTransform;
using physics_detail::ProxyInfo;
using physics_detail::SoloObject;
using physics_detail::ToBt;

bool PhysicsRecord::IsDynamic() const { return rigid && body && !body->IsKinematic(); }

struct PhysicsWorld::Impl {
    // Which broadphase pairs go on to the narrow phase: never two colliders of one node or of one
    // body (its node and the descendants that move with it), nothing
    // with a body that touches nothing, a trigger only when one side moves by physics, and two
    // solids only when one is a dynamic body.
    struct PairFilter final : btOverlapFilterCallback {
        // With this callback set, Bullet no longer applies its own group and mask test to pairs,
        // so the rules here are the whole decision. Two static solids, or a trigger beside static
        // scenery, give false and cost no narrow phase work.
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            const ProxyInfo* a = InfoOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
            const ProxyInfo* b = InfoOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
            if (!a || !b || a->record == b->record || !a->touches || !b->touches) return false;
            // Owner 0 means no Rigidbody, so two such colliders are not taken for parts of one
            // body. A trigger on a child node carries its ancestor body's serial and so never
            // meets that body.
            if (a->owner != 0 && a->owner == b->owner) return false;
            if (a->trigger || b->trigger) return a->moving || b->moving;
            return a->dynamic || b->dynamic;
        }
    };

    struct TriggerPair {
        uint64_t serialA = 0, serialB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        // Order and equality use the serials alone: a collider that left and came back has a new
        // serial, so its pair counts as a new one even at the same address.
        bool operator<(const TriggerPair& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
        bool operator==(const TriggerPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
    };

    // The references are weak because a callback may destroy a component or node while later
    // events still wait in the list. The serials show whether a collider still alive has left the
    // world and joined again since.
    struct TriggerEvent {
        TriggerPhase phase = TriggerPhase::Enter;
        WeakRef<Component> a, b;
        uint64_t serialA = 0, serialB = 0;
        WeakRef<Node> nodeA, nodeB;
    };

    static const ProxyInfo* InfoOf(const btCollisionObject* object) {
        return object ? static_cast<const ProxyInfo*>(object->getUserPointer()) : nullptr;
    }

    // Bullet's default pools reserve 4096 contact manifolds and pair algorithms up front (4.4 MB,
    // two thirds of a headless game's heap), while the city touches none and a played mini-game a
    // few dozen. Past the pools Bullet allocates each one from the heap, so a whole arena falling
    // at once (about 1600) still works.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    // Members are built top to bottom and destroyed in reverse, so everything `world` points to
    // outlives it, and the records, declared after it, are freed first.
    PairFilter filter;
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<PhysicsRecord>> records;
    // Records of nodes that left the world, kept with their lists' capacity: fragments that come
    // and go every frame reuse them instead of allocating anew.
    std::vector<std::unique_ptr<PhysicsRecord>> spareRecords;
    // Colliders and bodies share this counter. It is raised before use, so the first serial is 1
    // and 0 stays free to mean "not in the world".
    uint64_t nextSerial = 0;
    std::vector<TriggerPair> previous;  // overlapping at the last step, sorted
    std::vector<TriggerPair> current;
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> pendingExits;  // pairs that lost a collider between steps

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static colliders move only when their node does; the sync refreshes those alone.
        world.setForceUpdateAllAabbs(false);
    }

    // Records.
    PhysicsRecord& RecordFor(Node& node);
    void ReleaseOrDirty(PhysicsRecord& record);
    void Build(PhysicsRecord& record);
    void BuildBody(PhysicsRecord& record);
    void BuildSolo(PhysicsRecord& record, Collider& collider, const Rigidbody* owner);
    void Teardown(PhysicsRecord& record);
    void SaveBodyState(PhysicsRecord& record);
    void FlushDirty();

    // Poses.
    void SyncPoses();
    void SyncRecord(PhysicsRecord& record);
    void ApplyAngularAccelerations(float dt);
    void PlaceSolos(PhysicsRecord& record, Vec3 position, Quat rotation);
    void WriteNodes();
    void PrepareQuery();

    // Triggers.
    void CollectOverlaps();
    void AddOverlap(Collider* a, Collider* b);
    void BuildEvents();
    void MergePhase(TriggerPhase phase);
    void PushEvent(TriggerPhase phase, const TriggerPair& pair);
    void Deliver();
    static bool StillPaired(const TriggerEvent& event);
    void DropPairsOf(const Collider& collider);
};

namespace physics_detail {

// Half of the smallest edge Bullet is given, so a node scaled to 0 still has a valid shape.
constexpr float kMinimumExtent = 1e-4f;

// Mirrored nodes have negative scales, so only magnitudes count. A sphere of radius 0.5 under
// scale (1, -3, 2) gets radius 1.5; a box of size (2, 1, 1) under scale (1, 2, 0) gets half
// extents (1, 1, 0.0001).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry, Vec3 scale) {
    const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    if (geometry.kind == ColliderGeometry::Kind::Sphere) {
        const float r = geometry.radius * std::max({s.x, s.y, s.z});
        return std::make_unique<btSphereShape>(std::max(r, kMinimumExtent));
    }
    const Vec3 half = Vec3::Scale(geometry.size, s) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(std::max(half.x, kMinimumExtent), std::max(half.y, kMinimumExtent),
                                                  std::max(half.z, kMinimumExtent)));
}

// Bullet damps by (1 - d)^dt each step; this picks d so that a step divides by (1 + dt × drag).
float DampingForDrag(float drag) {
    // With a step of 0.02 s and drag 5 the wanted divisor is 1.1; the exponent 1 / dt = 50 cancels
    // Bullet's exponent dt and leaves the factor 1 / 1.1. Drag 0 gives 0. The match is exact only
    // for steps of this fixed length.
    const float dt = Time::kFixedDeltaTime;
    return 1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt);
}

bool InLayerMask(const Node& node, int layerMask) {
    const int layer = node.Layer();
    // The range test comes first because shifting by a negative count, or by 32 or more, is
    // undefined. The cast matters for kAllLayers, a negative int, whose sign then plays no part in
    // the shift. Layer 3 with mask 8 passes, as 8 >> 3 is 1.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u) != 0;
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A solo object names its collider directly. A body looks the index up in bodyChildren, which
// BuildBody fills in the compound's order; an index out of range, such as the -1 Raycast starts
// with, falls back to the first child.
Collider* ColliderAt(const ProxyInfo& info, int childIndex) {
    if (info.collider) return info.collider;
    const auto& children = info.record->bodyChildren;
    if (children.empty()) return nullptr;
    return childIndex >= 0 && static_cast<size_t>(childIndex) < children.size() ? children[childIndex] : children[0];
}

bool QueryAccepts(const ProxyInfo* info, int layerMask, QueryTriggers triggers) {
    return info && info->touches && (triggers == QueryTriggers::Collide || !info->trigger) &&
           InLayerMask(*info->record->node, layerMask);
}

}  // namespace physics_detail

// ---- records ----

PhysicsRecord& PhysicsWorld::Impl::RecordFor(Node& node) {
    // The record is found through whichever component of the node already points to it, so all of
    // them share one record and no map from nodes to records is needed.
    for (const auto& component : node.Components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->record_) return *c->record_;
        if (auto* b = dynamic_cast<Rigidbody*>(component.get()); b && b->record_) return *b->record_;
    }
    std::unique_ptr<PhysicsRecord> record;
    if (spareRecords.empty()) {
        record = std::make_unique<PhysicsRecord>();
    } else {
        record = std::move(spareRecords.back());
        spareRecords.pop_back();
    }
    record->node = &node;
    record->index = records.size();
    record->dirty = true;
    records.push_back(std::move(record));
    return *records.back();
}

void PhysicsWorld::Impl::ReleaseOrDirty(PhysicsRecord& record) {
    if (!record.Empty()) {
        record.dirty = true;
        return;
    }
    Teardown(record);
    // The last record moves into the gap, which is quick but changes the order of `records`. With
    // 5 records and index 1 freed, record 4 moves to slot 1 and takes index 1. Freeing the last
    // one skips this, as its slot is already empty and the index write would go through null.
    const size_t index = record.index;
    std::unique_ptr<PhysicsRecord> freed = std::move(records[index]);
    if (index + 1 != records.size()) {
        records[index] = std::move(records.back());
        records[index]->index = index;
    }
    records.pop_back();
    freed->node = nullptr;
    freed->bodyInfo = {};
    spareRecords.push_back(std::move(freed));
}

void PhysicsWorld::Impl::Build(PhysicsRecord& record) {
    Node& node = *record.node;
    record.position = node.Position();
    record.rotation = node.Rotation();
    record.scale = node.LossyScale();
    if (record.body) BuildBody(record);
    // Triggers always stand alone; solids do when there is no body to join.
    for (Collider* collider : record.colliders) {
        if (!collider->IsTrigger() && record.body) continue;
        BuildSolo(record, *collider, collider->AttachedRigidbody());
    }
    record.built = true;
    record.dirty = false;
}

void PhysicsWorld::Impl::BuildBody(PhysicsRecord& record) {
    Rigidbody& body = *record.body;
    const bool kinematic = body.isKinematic_;
    // Passing false leaves out the compound's inner tree, so children are tested one by one. The
    // compound does not own its child shapes; bodyShapes keeps them alive.
    record.compound = std::make_unique<btCompoundShape>(false);
    for (Collider* collider : record.colliders) {
        if (collider->IsTrigger()) continue;
        record.bodyShapes.push_back(physics_detail::MakeShape(collider->Geometry(), record.scale));
        const btTransform local(btQuaternion::getIdentity(), ToBt(Vec3::Scale(collider->Center(), record.scale)));
        record.compound->addChildShape(local, record.bodyShapes.back().get());
        record.bodyChildren.push_back(collider);
    }
    const bool touches = !record.bodyChildren.empty();
    btCollisionShape* shape = record.compound.get();
    if (!touches) {
        record.emptyShape = std::make_unique<btEmptyShape>();
        shape = record.emptyShape.get();
    }
    const float mass = kinematic ? 0.0f : body.mass_;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // A body without solids spins like a small ball rather than not at all.
        if (touches) {
            record.compound->calculateLocalInertia(mass, inertia);
        } else {
            // The factor is that of a solid ball of radius 0.5, 0.4 × mass × 0.25, so a mass of 2
            // gives 0.2 about each axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = MakeTransform(record.position, record.rotation);
    info.m_linearDamping = physics_detail::DampingForDrag(body.drag_);
    info.m_angularDamping = physics_detail::DampingForDrag(body.angularDrag_);
    if (touches) {
        // A btRigidBody has a single friction and restitution for the whole compound, so the first
        // solid collider in the list speaks for all of them.
        const PhysicsMaterial material = record.bodyChildren.front()->Material();
        info.m_friction = material.friction;
        info.m_restitution = material.bounciness;
    }
    record.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *record.rigid;
    record.bodyInfo = ProxyInfo{&record, nullptr, false, true, body.serial_, !kinematic, touches};
    rigid.setUserPointer(&record.bodyInfo);
    if (kinematic) {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Adding a body of mass 0 makes Bullet ask for it to sleep. This state ignores such
        // requests, so it has to be set before addRigidBody for the kinematic body to stay awake.
        rigid.setActivationState(DISABLE_DEACTIVATION);
    }
    if (body.freezeRotation_) rigid.setAngularFactor(0);
    // The flag has to be set before addRigidBody, which would otherwise give the body the world's
    // gravity. It also makes later world gravity changes pass the body by.
    if (!body.useGravity_) rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&rigid);
    if (!body.useGravity_) rigid.setGravity(btVector3(0, 0, 0));
    if (!kinematic) {
        // Gives the new body what SaveBodyState stored. The torque impulse must follow the angular
        // velocity: it adds to it, and setting the velocity afterwards would wipe it out. A frozen
        // body has angular factor 0, so saved spin is cancelled.
        rigid.setLinearVelocity(ToBt(body.velocity_));
        rigid.setAngularVelocity(ToBt(body.angularVelocity_) * rigid.getAngularFactor());
        rigid.applyCentralForce(ToBt(body.pendingForce_));
        rigid.applyTorque(ToBt(body.pendingTorque_));
        rigid.applyTorqueImpulse(ToBt(body.pendingTorqueImpulse_));
    }
    // A dynamic body has now received these, so keeping them would apply them again at the next
    // rebuild. For a kinematic body they are dropped unused.
    body.pendingForce_ = body.pendingTorque_ = body.pendingTorqueImpulse_ = Vec3{};
}

void PhysicsWorld::Impl::BuildSolo(PhysicsRecord& record, Collider& collider, const Rigidbody* owner) {
    auto solo = std::make_unique<SoloObject>();
    solo->collider = &collider;
    solo->shape = physics_detail::MakeShape(collider.Geometry(), record.scale);
    solo->offset = ToBt(Vec3::Scale(collider.Center(), record.scale));
    solo->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *solo->object;
    object.setCollisionShape(solo->shape.get());
    object.setWorldTransform(MakeTransform(record.position, record.rotation) *
                             btTransform(btQuaternion::getIdentity(), solo->offset));
    const PhysicsMaterial material = collider.Material();
    object.setFriction(material.friction);
    object.setRestitution(material.bounciness);
    const uint64_t ownerSerial = owner ? owner->serial_ : 0;
    solo->info = ProxyInfo{&record, &collider, collider.IsTrigger(), owner != nullptr, ownerSerial, false, true};
    object.setUserPointer(&solo->info);
    if (collider.IsTrigger()) {
        // Kinematic and awake, so it is tested against sleeping and static colliders alike.
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object.setActivationState(DISABLE_DEACTIVATION);
    }
    world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.solos.push_back(std::move(solo));
}

void PhysicsWorld::Impl::SaveBodyState(PhysicsRecord& record) {
    if (!record.body || !record.IsDynamic()) return;
    Rigidbody& body = *record.body;
    const btRigidBody& rigid = *record.rigid;
    body.velocity_ = FromBt(rigid.getLinearVelocity());
    body.angularVelocity_ = FromBt(rigid.getAngularVelocity());
    // Outside a step Bullet's accumulators hold only what AddForce and AddTorque put there.
    body.pendingForce_ += FromBt(rigid.getTotalForce());
    body.pendingTorque_ += FromBt(rigid.getTotalTorque());
}

void PhysicsWorld::Impl::Teardown(PhysicsRecord& record) {
    // A record that is not built is left alone, so callers need not check. Below, objects leave
    // the Bullet world before they are freed, and shapes go after what uses them: the rigid body,
    // then the compound, then its children.
    if (!record.built) return;
    if (record.rigid) {
        SaveBodyState(record);
        world.removeRigidBody(record.rigid.get());
        record.rigid.reset();
        record.compound.reset();
        record.emptyShape.reset();
        record.bodyShapes.clear();
        record.bodyChildren.clear();
    }
    for (const auto& solo : record.solos) world.removeCollisionObject(solo->object.get());
    record.solos.clear();
    record.built = false;
}

void PhysicsWorld::Impl::FlushDirty() {
    for (const auto& record : records) {
        if (!record->dirty) continue;
        Teardown(*record);
        Build(*record);
    }
}

// ---- poses ----

void PhysicsWorld::Impl::SyncPoses() {
    for (const auto& record : records) {
        if (record->built) SyncRecord(*record);
    }
}

void PhysicsWorld::Impl::SyncRecord(PhysicsRecord& record) {
    Node& node = *record.node;
    const Vec3 scale = node.LossyScale();
    if (scale != record.scale) {
        // Only shapes scale: a body without colliders (a fragment waiting, its collider off)
        // is not rebuilt while its building's scale shakes.
        if (!record.colliders.empty()) {
            Teardown(record);
            Build(record);
            return;
        }
        record.scale = scale;
    }
    const Vec3 position = node.Position();
    const Quat rotation = node.Rotation();
    // The comparison is exact, which works because WriteNodes stores what the node reads back.
    // Otherwise rounding would make a simulated body jump to its own node at every step.
    if (position == record.position && rotation == record.rotation) return;
    if (record.rigid) {
        // Kinematic: Bullet turns the change into the velocity that pushes what is in the way.
        // Dynamic: moved by code, so the body jumps there and keeps its velocity.
        const btTransform pose = MakeTransform(position, rotation);
        // Only a dynamic body gets its interpolation transform set as well. For a kinematic one
        // the gap between the two transforms is what Bullet turns into velocity: a shift of 0.1 in
        // a 0.02 s step becomes 5 units per second.
        record.rigid->setWorldTransform(pose);
        if (record.IsDynamic()) {
            record.rigid->setInterpolationWorldTransform(pose);
            record.rigid->activate(true);
        }
    }
    PlaceSolos(record, position, rotation);
    record.position = position;
    record.rotation = rotation;
}

void PhysicsWorld::Impl::ApplyAngularAccelerations(float dt) {
    for (const auto& record : records) {
        if (!record->body) continue;
        Rigidbody& body = *record->body;
        const Vec3 alpha = body.pendingAngularAcceleration_;
        if (alpha == Vec3{}) continue;
        body.pendingAngularAcceleration_ = Vec3{};
        if (!record->IsDynamic()) continue;
        btRigidBody& rigid = *record->rigid;
        // The acceleration is turned into velocity directly, so inertia plays no part: 10 rad/s²
        // over a 0.02 s step adds 0.2 rad/s.
        rigid.setAngularVelocity(rigid.getAngularVelocity() + ToBt(alpha) * dt * rigid.getAngularFactor());
        rigid.activate(true);
    }
}

void PhysicsWorld::Impl::PlaceSolos(PhysicsRecord& record, Vec3 position, Quat rotation) {
    const btTransform pose = MakeTransform(position, rotation);
    for (const auto& solo : record.solos) {
        solo->object->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), solo->offset));
        // Triggers never sleep, so updateAabbs refreshes their bounds in the next step or query. A
        // solid solo gets its new bounds at once, here.
        if (!solo->info.trigger) world.updateSingleAabb(solo->object.get());
    }
}

void PhysicsWorld::Impl::WriteNodes() {
    for (const auto& record : records) {
        // A sleeping body has not moved, so its node needs no write. A kinematic body follows its
        // node in SyncRecord, never the other way round.
        if (!record->IsDynamic() || !record->rigid->isActive()) continue;
        const btTransform& pose = record->rigid->getWorldTransform();
        Node& node = *record->node;
        node.SetPosition(FromBt(pose.getOrigin()));
        node.SetRotation(FromBt(pose.getRotation()));
        // Read back what the node holds, so rounding is not taken for a move by code.
        record->position = node.Position();
        record->rotation = node.Rotation();
        PlaceSolos(*record, record->position, record->rotation);
    }
}

void PhysicsWorld::Impl::PrepareQuery() {
    FlushDirty();
    SyncPoses();
    world.updateAabbs();
}

// ---- triggers ----

void PhysicsWorld::Impl::CollectOverlaps() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const ProxyInfo* a = InfoOf(manifold->getBody0());
        const ProxyInfo* b = InfoOf(manifold->getBody1());
        if (!a || !b || !(a->trigger || b->trigger)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > 0) continue;  // near, not touching
            AddOverlap(physics_detail::ColliderAt(*a, point.m_index0), physics_detail::ColliderAt(*b, point.m_index1));
        }
    }
    // Two colliders can share several contact points. Sorting brings the repeats together for
    // unique to drop, and MergePhase relies on the same order.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
}

void PhysicsWorld::Impl::AddOverlap(Collider* a, Collider* b) {
    if (!a || !b || !(a->IsTrigger() || b->IsTrigger())) return;
    // The lower serial goes first, so (7, 3) and (3, 7) are both stored as (3, 7). The pair then
    // compares equal across steps, whichever way round Bullet lists the two objects.
    if (a->serial_ > b->serial_) std::swap(a, b);
    current.push_back(TriggerPair{a->serial_, b->serial_, a, b});
}

void PhysicsWorld::Impl::PushEvent(TriggerPhase phase, const TriggerPair& pair) {
    events.push_back(TriggerEvent{phase, pair.a->Weak(), pair.b->Weak(), pair.serialA, pair.serialB,
                                  pair.a->node().Weak(), pair.b->node().Weak()});
}

void PhysicsWorld::Impl::BuildEvents() {
    events.clear();
    events.insert(events.end(), pendingExits.begin(), pendingExits.end());
    pendingExits.clear();
    for (const TriggerPhase phase : {TriggerPhase::Exit, TriggerPhase::Enter, TriggerPhase::Stay}) MergePhase(phase);
}

// Both lists are sorted by serials; one merge per phase keeps the exits, enters and stays apart.
void PhysicsWorld::Impl::MergePhase(TriggerPhase phase) {
    // With previous {(1,4), (2,3)} and current {(2,3), (2,5)}, the walk finds (1,4) only in the
    // old list, an exit, (2,3) in both, a stay, and (2,5) only in the new one, an enter. Each call
    // pushes just the kind it was asked for.
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            if (phase == TriggerPhase::Exit) PushEvent(phase, previous[i]);
            ++i;
        } else if (i == previous.size() || current[j] < previous[i]) {
            if (phase == TriggerPhase::Enter) PushEvent(phase, current[j]);
            ++j;
        } else {
            if (phase == TriggerPhase::Stay) PushEvent(phase, current[j]);
            ++i;
            ++j;
        }
    }
}

// A collider that left and joined again during the callbacks is alive and has a record, but its
// serial no longer matches the event, so the stale event is not delivered.
bool PhysicsWorld::Impl::StillPaired(const TriggerEvent& event) {
    const auto* a = static_cast<const Collider*>(event.a.Get());
    const auto* b = static_cast<const Collider*>(event.b.Get());
    return a && b && a->record_ && b->record_ && a->serial_ == event.serialA && b->serial_ == event.serialB;
}

void PhysicsWorld::Impl::Deliver() {
    // Callbacks may remove colliders (which only touches `previous` and `pendingExits`), so the
    // list is walked by index and every event is checked before each of its two deliveries.
    for (size_t i = 0; i < events.size(); ++i) {
        const TriggerEvent& event = events[i];
        const bool exit = event.phase == TriggerPhase::Exit;
        for (int side = 0; side < 2; ++side) {
            // Exits skip this check because the colliders may be gone by then; the two nodes are
            // enough. Side 0 tells node A about B, side 1 the reverse, and the nodes are looked up
            // anew since the first callback may destroy either.
            if (!exit && !StillPaired(event)) break;
            Node* self = (side == 0 ? event.nodeA : event.nodeB).Get();
            Node* other = (side == 0 ? event.nodeB : event.nodeA).Get();
            if (!self || !other || !self->GetScene()) break;
            self->GetScene()->SendTrigger(event.phase, *self, *other);
        }
    }
    events.clear();
}

void PhysicsWorld::Impl::DropPairsOf(const Collider& collider) {
    auto involved = [&](const TriggerPair& p) { return p.a == &collider || p.b == &collider; };
    for (const TriggerPair& p : previous) {
        if (!involved(p)) continue;
        // The empty references and zero serials are enough for an exit, as Deliver looks only at
        // its nodes. The event goes out in the next step, ahead of that step's own.
        pendingExits.push_back(TriggerEvent{TriggerPhase::Exit, {}, {}, 0, 0, p.a->node().Weak(), p.b->node().Weak()});
    }
    previous.erase(std::remove_if(previous.begin(), previous.end(), involved), previous.end());
}

// ---- the world ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->world.setGravity(ToBt(gravity_)); }

PhysicsWorld::~PhysicsWorld() {
    for (const auto& record : impl_->records) {
        impl_->Teardown(*record);
        // Colliders and bodies may outlive the world. Clearing these fields makes them read as not
        // joined and leaves them no pointer to a freed record.
        if (record->body) {
            record->body->record_ = nullptr;
            record->body->serial_ = 0;
        }
        for (Collider* collider : record->colliders) {
            collider->record_ = nullptr;
            collider->serial_ = 0;
        }
    }
    impl_->records.clear();
}

void PhysicsWorld::DriveFrom(FrameLoop& loop) {
    loop.SetPhysicsStep([](float dt) {
        if (Exists()) Instance().Step(dt);
    });
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!physics_detail::IsFinite(gravity)) {
        Log::Error("PhysicsWorld: a non-finite gravity is refused");
        return;
    }
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
}

void PhysicsWorld::Step(float dt) {
    // Written as !(dt > 0) so that NaN is refused together with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) {
        Log::Error("PhysicsWorld: a step of " + std::to_string(dt) + " s is refused");
        return;
    }
    Impl& impl = *impl_;
    impl.FlushDirty();
    impl.SyncPoses();
    impl.ApplyAngularAccelerations(dt);
    // With 0 as the substep limit Bullet advances by the whole dt in one step and saves up no time
    // between calls, so pacing is left to the caller.
    impl.world.stepSimulation(dt, 0, dt);
    impl.WriteNodes();
    impl.CollectOverlaps();
    impl.BuildEvents();
    // The swap comes after BuildEvents, which compares both lists, and before Deliver, so a
    // collider removed by a callback loses its pairs in the list that the next step will compare
    // with.
    impl.previous.swap(impl.current);
    impl.Deliver();
}

std::vector<Node*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers) {
    std::vector<Node*> nodes;
    if (!physics_detail::IsFinite(center) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("PhysicsWorld::OverlapSphere: a radius of " + std::to_string(radius) +
                   " or a non-finite centre is refused");
        return nodes;
    }
    impl_->PrepareQuery();
    btSphereShape shape(std::max(radius, physics_detail::kMinimumExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Collect final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        int layerMask;
        QueryTriggers triggers;
        std::vector<Node*>* nodes;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return physics_detail::QueryAccepts(
                Impl::InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (point.getDistance() > 0) return 0;
            // Bullet may pass the probe as either of the two, so the hit is the one that is not
            // the probe. Its info cannot be null, as needsCollision has already accepted it.
            const btCollisionObject* hit =
                w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            Node* node = Impl::InfoOf(hit)->record->node;
            if (std::find(nodes->begin(), nodes->end(), node) == nodes->end()) nodes->push_back(node);
            return 0;
        }
    } collect;
    collect.probe = &probe;
    collect.layerMask = layerMask;
    collect.triggers = triggers;
    collect.nodes = &nodes;
    impl_->world.contactTest(&probe, collect);
    return nodes;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                           QueryTriggers triggers) {
    hit = RaycastHit{};
    if (!physics_detail::IsFinite(origin) || !physics_detail::IsFinite(direction) || direction.SqrLength() < 1e-12f ||
        !(maxDistance > 0)) {
        Log::Error("PhysicsWorld::Raycast: needs a finite origin, a direction and a positive distance");
        return false;
    }
    impl_->PrepareQuery();
    const btVector3 from = ToBt(origin);
    // The cap turns an infinite maxDistance into a finite end point, which the ray test needs.
    const btVector3 to = ToBt(origin + direction.Normalized() * std::min(maxDistance, 1e7f));

    struct Nearest final : btCollisionWorld::ClosestRayResultCallback {
        Nearest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        int layerMask = kAllLayers;
        QueryTriggers triggers = QueryTriggers::Collide;
        int childIndex = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return physics_detail::QueryAccepts(
                Impl::InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // For a compound shape Bullet puts the child index in m_triangleIndex. It reports a
            // hit only when it is nearer than the best so far, so the last index stored belongs to
            // the final hit.
            childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    } nearest(from, to);
    nearest.layerMask = layerMask;
    nearest.triggers = triggers;
    impl_->world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return false;
    const ProxyInfo& info = *Impl::InfoOf(nearest.m_collisionObject);
    hit.node = info.record->node;
    hit.collider = physics_detail::ColliderAt(info, nearest.childIndex);
    hit.point = FromBt(nearest.m_hitPointWorld);
    hit.normal = FromBt(nearest.m_hitNormalWorld);
    hit.distance = nearest.m_closestHitFraction * Vec3::Distance(origin, FromBt(to));
    return true;
}

size_t PhysicsWorld::ObjectCount() const { return static_cast<size_t>(impl_->world.getNumCollisionObjects()); }

// ---- membership ----

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.record_) return;
    PhysicsRecord& record = impl_->RecordFor(collider.node());
    record.colliders.push_back(&collider);
    record.dirty = true;
    collider.record_ = &record;
    collider.serial_ = ++impl_->nextSerial;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    PhysicsRecord* record = collider.record_;
    if (!record) return;
    // The pairs go first, while the collider can still be matched and asked for its node. Then the
    // Bullet objects go, so none still points to the collider once it is off the list.
    impl_->DropPairsOf(collider);
    impl_->Teardown(*record);
    auto& list = record->colliders;
    list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    collider.record_ = nullptr;
    collider.serial_ = 0;
    impl_->ReleaseOrDirty(*record);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.record_) return;
    PhysicsRecord& record = impl_->RecordFor(body.node());
    // The record is shared by the whole node, so an earlier body shows up here. The refused one
    // keeps a null record_, and a later RemoveBody on it does nothing.
    if (record.body) {
        Log::Error("Rigidbody: " + body.node().Name() + " already has a Rigidbody; the second one is ignored");
        if (record.Empty()) impl_->ReleaseOrDirty(record);
        return;
    }
    record.body = &body;
    record.dirty = true;
    body.record_ = &record;
    body.serial_ = ++impl_->nextSerial;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    PhysicsRecord* record = body.record_;
    if (!record) return;
    // Teardown has to come before `body` is cleared, because it saves the velocities and forces
    // there.
    impl_->Teardown(*record);
    record->body = nullptr;
    body.record_ = nullptr;
    body.serial_ = 0;
    impl_->ReleaseOrDirty(*record);
}

// Nothing is rebuilt here. The old Bullet objects stay in place until the next step or query, so
// several changes in between cost one rebuild.
void PhysicsWorld::MarkDirty(PhysicsRecord& record) { record.dirty = true; }

}  // namespace engine
