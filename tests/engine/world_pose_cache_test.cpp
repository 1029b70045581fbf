/*
 * Checks that the world poses an engine node reports are the exact floats that plain recomputation
 * from its local position, rotation and scale gives. The free functions are the reference: they
 * walk the parent links recursively on each call and store nothing. The fixture builds a tree,
 * applies one change after another and compares each node with the reference after every step. Two
 * further tests cover a tree that gets a parent after its pose was read, and chains of groups that
 * only translate, fed with signed zeros, infinities and the largest floats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Node;
using engine::Quat;
using engine::Vec3;

// Compares bytes because == would accept 0 for -0 and would reject a NaN that matches bit for bit.
bool SamePoseBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SamePoseBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

// The world pose worked out afresh from the local poses, one ancestor at a time, with the
// arithmetic a node does for itself: nothing remembered from an earlier question.
float PoseDivide(float a, float b) { return b == 0 ? 0 : a / b; }

// The comparisons are exact: a rotation or scale that is off by the last bit does not count as
// pure translation and takes the full formula.
bool Translates(const Node& n) {
    const Quat q = n.LocalRotation();
    const Vec3 s = n.LocalScale();
    return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && s.x == 1 && s.y == 1 && s.z == 1;
}

// Infinite and NaN coordinates must take the full formula, since a product such as 0 * inf is NaN
// while a plain sum would keep the infinity.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// False only for a -0 offset with a zero coordinate. There the plain sum may differ in sign: -0 +
// -0 is -0, but if rotating turns the coordinate into +0, the sum is +0. With a +0 offset both
// ways give +0.
bool KeepsZeroSign(float offset, float c) { return c != 0 || offset != 0 || !std::signbit(offset); }

// Takes a point from the node's space to its parent's by scaling, rotating, then adding the
// position, and hands the result to the parent until a root is reached. The shortcut applies only
// if all three axes allow it.
Vec3 FreshTransform(const Node& n, Vec3 local) {
    const Vec3 o = n.LocalPosition();
    const bool shortcut = Translates(n) && Finite(local) && KeepsZeroSign(o.x, local.x) &&
                          KeepsZeroSign(o.y, local.y) && KeepsZeroSign(o.z, local.z);
    const Vec3 p = shortcut ? o + local : o + n.LocalRotation() * Vec3::Scale(n.LocalScale(), local);
    return n.Parent() ? FreshTransform(*n.Parent(), p) : p;
}

// Undoes FreshTransform in reverse: the recursion reaches the root first, then each node on the
// way down subtracts its position, rotates back and divides by its scale.
Vec3 FreshInverse(const Node& n, Vec3 world) {
    const Vec3 inParent = n.Parent() ? FreshInverse(*n.Parent(), world) : world;
    const Vec3 offset = inParent - n.LocalPosition();
    const Vec3 v = n.LocalRotation().Inverse() * offset;
    const Vec3 s = n.LocalScale();
    // An axis with zero scale yields 0 instead of an infinity or NaN.
    return {PoseDivide(v.x, s.x), PoseDivide(v.y, s.y), PoseDivide(v.z, s.z)};
}

// Starts in the parent's space with the local position itself. Sending the origin through the
// node's own transform would add a zero, and -0 + 0 loses the sign.
Vec3 FreshPosition(const Node& n) {
    return n.Parent() ? FreshTransform(*n.Parent(), n.LocalPosition()) : n.LocalPosition();
}

// Multiplies from the root down with the parent on the left. Float products depend on their
// grouping, so another grouping could change the last bits.
Quat FreshRotation(const Node& n) {
    return n.Parent() ? FreshRotation(*n.Parent()) * n.LocalRotation() : n.LocalRotation();
}

const std::vector<Vec3>& ProbePoints() {
    static const std::vector<Vec3> points = {
        {0, 0, 0}, {-0.0f, 0, -0.0f}, {1.5f, 0, -2}, {-3, 7.25f, 0.125f}, {1e30f, -1e30f, 3}, {0, -0.0f, 1}};
    return points;
}

// A small city: a root group, a world under it, two item roots, props with parts. Every node is
// asked for its pose before each change, so a cache that a change fails to clear gives itself away.
class WorldPoseCacheTest : public ::testing::Test {
public:
    // Builds Pool > World > Items > Prop > Part > Slice, with Others beside Items. Part is turned
    // from the start, so Slice begins under a rotated parent.
    void SetUp() override {
        root = scene.CreateNode("Pool");
        world = root->CreateChild("World");
        items = world->CreateChild("Items");
        others = world->CreateChild("Others");
        prop = items->CreateChild("Prop");
        part = prop->CreateChild("Part");
        slice = part->CreateChild("Slice");
        prop->SetLocalPosition({4, 0, -2});
        part->SetLocalPosition({0, 1, 0.5f});
        part->SetLocalEulerAngles({0, 30, 0});
        slice->SetLocalPosition({0.25f, 0, 0});
        others->SetLocalPosition({-6, 0, 1});
    }

    // Lists the stored pointers instead of walking the tree, so part is still checked after a
    // change makes it a root.
    std::vector<Node*> Nodes() const { return {root, world, items, others, prop, part, slice}; }

    // Every cached answer equals a fresh one, bit for bit.
    void ExpectFresh(const std::string& step) const {
        for (Node* n : Nodes()) {
            // A failed ASSERT leaves only ExpectFresh; the test's loop still goes on to the next
            // change.
            ASSERT_TRUE(SamePoseBits(n->Position(), FreshPosition(*n))) << step << ": position of " << n->Name();
            ASSERT_TRUE(SamePoseBits(n->Rotation(), FreshRotation(*n))) << step << ": rotation of " << n->Name();
            for (Vec3 p : ProbePoints()) {
                ASSERT_TRUE(SamePoseBits(n->TransformPoint(p), FreshTransform(*n, p)))
                    << step << ": point via " << n->Name();
                ASSERT_TRUE(SamePoseBits(n->InverseTransformPoint(p), FreshInverse(*n, p)))
                    << step << ": inverse via " << n->Name();
            }
        }
    }

    // Public because the change lambdas reach the members through a WorldPoseCacheTest&, which a
    // derived test class could not do if they were protected.
    engine::Scene scene;
    Node* root = nullptr;
    Node* world = nullptr;
    Node* items = nullptr;
    Node* others = nullptr;
    Node* prop = nullptr;
    Node* part = nullptr;
    Node* slice = nullptr;
};

TEST_F(WorldPoseCacheTest, EveryChangeAboveANodeReachesItsCachedPose) {
    struct Change {
        std::string name;
        std::function<void(WorldPoseCacheTest&)> apply;
    };
    // The changes build on each other, so their order matters: "back under a turned parent" needs
    // the step before it, which made part a root.
    const std::vector<Change> changes = {
        {"move the grandparent", [](auto& t) { t.items->SetLocalPosition({0.5f, 0, 3}); }},
        {"move the root", [](auto& t) { t.root->SetLocalPosition({-1, 2, 0}); }},
        {"turn a group", [](auto& t) { t.world->SetLocalEulerAngles({0, 90, 0}); }},
        {"scale a group", [](auto& t) { t.items->SetLocalScale(Vec3{2, 1, 0.5f}); }},
        {"scale uniformly", [](auto& t) { t.prop->SetLocalScale(3); }},
        {"rotate the part", [](auto& t) { t.part->SetLocalRotation(Quat::Euler(10, 20, 30)); }},
        {"turn by Rotate", [](auto& t) { t.items->Rotate({0, 15, 0}); }},
        {"turn in world space", [](auto& t) { t.prop->Rotate({5, 0, 0}, true); }},
        {"set a world rotation", [](auto& t) { t.world->SetRotation(Quat::Euler(0, -45, 0)); }},
        {"set a world position", [](auto& t) { t.items->SetPosition({3, 1, -4}); }},
        {"move a prop in the world", [](auto& t) { t.prop->SetPosition(t.prop->Position() + Vec3{-0.5f, 0, 0}); }},
        {"translate", [](auto& t) { t.part->Translate({0, 0, 1}); }},
        {"rotate around", [](auto& t) { t.others->RotateAround({0, 0, 0}, {0, 1, 0}, 33); }},
        {"look at", [](auto& t) { t.prop->LookAt({10, 0, 10}); }},
        {"reparent keeping the pose", [](auto& t) { t.prop->SetParent(t.others, true); }},
        {"reparent keeping the local pose", [](auto& t) { t.part->SetParent(t.items, false); }},
        {"make a root", [](auto& t) { t.part->SetParent(nullptr, false); }},
        {"back under a turned parent", [](auto& t) { t.part->SetParent(t.prop, false); }},
        {"deactivate and reactivate", [](auto& t) {
             t.items->SetActive(false);
             t.items->SetActive(true);
         }},
        {"put the groups back at the origin", [](auto& t) {
             // Clears position, rotation and scale of all four groups, so that the -0 offset in
             // the next change sits in a group that does nothing else.
             for (Node* n : {t.root, t.world, t.items, t.others}) {
                 n->SetLocalPosition({});
                 n->SetLocalRotation(Quat::Identity());
                 n->SetLocalScale(1);
             }
         }},
        {"a -0 offset in a group", [](auto& t) { t.world->SetLocalPosition({-0.0f, 0, 0}); }},
    };
    // Also fills the caches before the first change; otherwise that change would have nothing
    // stale to expose.
    ExpectFresh("at the start");
    for (const Change& change : changes) {
        change.apply(*this);
        ExpectFresh(change.name);
    }
}

TEST_F(WorldPoseCacheTest, AnAdoptedTreeTakesItsNewParentsPose) {
    std::unique_ptr<Node> tree = engine::NodeFactory::CreatePrototype("Copy");
    Node* child = engine::NodeFactory::CreatePrototypeChild(*tree, "Leaf");
    child->SetLocalPosition({1, 2, 3});
    const Vec3 alone = child->Position();  // fills the copy's caches before it has a parent
    EXPECT_TRUE(SamePoseBits(alone, Vec3{1, 2, 3}));
    items->SetLocalPosition({5, 0, 0});
    // Ownership of the tree moves to the scene, yet child is used afterwards, so Adopt has to keep
    // the same node objects.
    Node* adopted = scene.Adopt(std::move(tree), items);
    ASSERT_NE(adopted, nullptr);
    EXPECT_TRUE(SamePoseBits(child->Position(), FreshPosition(*child)));
    // A worked value beside the recomputed one: Leaf's x of 1 plus 5 from items gives 6, and the
    // other groups add nothing.
    EXPECT_TRUE(SamePoseBits(child->Position(), Vec3{6, 2, 3}));
}

// Props slide under groups that sit at the origin and neither turn nor scale; the quick ways
// through such groups must give the very floats of the node-by-node arithmetic, zeros' signs,
// infinities and the largest floats included.
TEST(WorldPoseChainTest, GroupsAtTheOriginOrOnlyMovingGiveTheStepwiseFloats) {
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    const std::vector<float> coordinates = {0.0f, -0.0f, 1.0f, -2.5f, 1e-40f, big, -big, inf, -inf};
    // Offsets run from the outermost group inwards. In the chain with two big offsets they cannot
    // be summed beforehand: x = -big gives 0 and then big step by step, but big + big is already
    // infinite.
    const std::vector<std::vector<Vec3>> chains = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {3, 0, -1}, {0, 0.5f, 0}},
        {{big, 0, 0}, {big, 0, 0}},
        {{-0.0f, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, -0.0f, 2}},
    };
    for (const std::vector<Vec3>& offsets : chains) {
        engine::Scene scene;
        Node* parent = nullptr;
        for (Vec3 offset : offsets) {
            parent = parent ? parent->CreateChild("Group") : scene.CreateNode("Group");
            parent->SetLocalPosition(offset);
        }
        // Mover hangs under the innermost group, which parent points to once the loop has ended.
        Node* mover = parent->CreateChild("Mover");
        for (float x : coordinates) {
            for (float y : coordinates) {
                // Nine x values, nine y values and three z values make 243 points for each chain.
                for (float z : {0.0f, -0.0f, 4.0f}) {
                    const Vec3 p{x, y, z};
                    ASSERT_TRUE(SamePoseBits(parent->TransformPoint(p), FreshTransform(*parent, p)));
                    ASSERT_TRUE(SamePoseBits(parent->InverseTransformPoint(p), FreshInverse(*parent, p)));
                    mover->SetPosition(p);
                    ASSERT_TRUE(SamePoseBits(mover->LocalPosition(), FreshInverse(*parent, p)));
                    // Compared with the recomputed position and not with p, because p need not
                    // survive the round trip: under two big offsets, 1 - big rounds to -big and
                    // the next subtraction overflows to -inf.
                    ASSERT_TRUE(SamePoseBits(mover->Position(), FreshPosition(*mover)));
                }
            }
        }
    }
}

}  // namespace
