#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Bit for bit, so that a zero's sign and a NaN count too.
bool SameFloats(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

float DivideOrZero(float a, float b) { return b == 0 ? 0 : a / b; }

// The pose arithmetic of one node written out in full, as it is for a rotated or scaled node.
Vec3 FullTransform(Vec3 position, Quat rotation, Vec3 scale, Vec3 local) {
    return position + rotation * Vec3::Scale(scale, local);
}

Vec3 FullInverse(Vec3 position, Quat rotation, Vec3 scale, Vec3 world) {
    const Vec3 v = rotation.Inverse() * (world - position);
    return {DivideOrZero(v.x, scale.x), DivideOrZero(v.y, scale.y), DivideOrZero(v.z, scale.z)};
}

std::vector<float> ShortcutCoordinates() {
    const float inf = std::numeric_limits<float>::infinity();
    return {0.0f, -0.0f, 1.0f, -1.0f, 2.5f, -3e-5f, 1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
}

std::vector<Vec3> ShortcutPoints() {
    std::vector<Vec3> points;
    for (float x : ShortcutCoordinates()) {
        for (float y : ShortcutCoordinates()) {
            for (float z : {0.0f, -0.0f, 1.0f, -2.0f}) points.push_back({x, y, z});
        }
    }
    return points;
}

// Identity rotations with zeros of either sign, as Euler angles of zero and normalising give.
std::vector<Quat> ZeroSignIdentities() {
    std::vector<Quat> out;
    for (int signs = 0; signs < 8; ++signs) {
        out.push_back({signs & 1 ? -0.0f : 0.0f, signs & 2 ? -0.0f : 0.0f, signs & 4 ? -0.0f : 0.0f, 1});
    }
    return out;
}

// A node that only moves its children takes a shorter way through its pose; it must give the
// very floats the full arithmetic gives, or a scripted run would drift from one build to another.
TEST(TransformShortcutTest, ANodeThatOnlyMovesGivesTheFullArithmeticsFloats) {
    engine::Scene scene;
    engine::Node* node = scene.CreateNode("Mover");
    const std::vector<Vec3> offsets = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {3, 0, -0.0f}, {-1.5f, 2, 0}};
    for (const Quat& identity : ZeroSignIdentities()) {
        for (Vec3 offset : offsets) {
            node->SetLocalPosition(offset);
            node->SetLocalRotation(identity);
            const Quat rotation = node->LocalRotation();
            for (Vec3 p : ShortcutPoints()) {
                ASSERT_TRUE(SameFloats(node->TransformPoint(p), FullTransform(offset, rotation, Vec3::One(), p)));
                ASSERT_TRUE(SameFloats(node->InverseTransformPoint(p), FullInverse(offset, rotation, Vec3::One(), p)));
            }
        }
    }
}

TEST(TransformShortcutTest, AChildOfMovingNodesLandsWhereTheFullArithmeticPutsIt) {
    engine::Scene scene;
    engine::Node* root = scene.CreateNode("Pool");
    engine::Node* world = root->CreateChild("World");
    engine::Node* item = world->CreateChild("Item");
    world->SetLocalPosition({0, 0, -0.0f});
    item->SetLocalEulerAngles({0, 30, 0});
    item->SetLocalScale(2);
    for (Vec3 p : ShortcutPoints()) {
        // Which NaN two NaNs add up to is the compiler's choice of operand order, not the pose's.
        if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) continue;
        item->SetLocalPosition(p);
        const Vec3 inWorld = FullTransform(item->LocalPosition(), item->LocalRotation(), item->LocalScale(), Vec3{});
        const Vec3 expected = FullTransform(root->LocalPosition(), root->LocalRotation(), Vec3::One(),
                                            FullTransform(world->LocalPosition(), world->LocalRotation(), Vec3::One(), inWorld));
        ASSERT_TRUE(SameFloats(item->TransformPoint(Vec3{}), expected));
    }
}

}  // namespace
