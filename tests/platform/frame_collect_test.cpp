/*
 * Checks CollectFrame against a second, simpler collector kept in this test. A seeded random scene
 * tree is grown, both collectors walk it into a FrameData of their own, and the two results are
 * compared entry by entry, so the order of the lists counts as much as their contents. Matrices
 * and sprite geometry are compared as bytes, with no tolerance. A second, hand-built scene pins
 * the rule for meshes that stand before their node's canvas. Scene pointers are stored in the
 * frames, so the scene must outlive them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/FreshEngineTest.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "platform/sdl/GlFrameData.h"

namespace platform {
namespace {

// The frame as a plain walk gathers it: every active node's pose as its parent's times its own,
// the nearest canvas found with GetComponent, each component's kind by a chain of casts.
void PlainCollectComponent(engine::Component& c, const Mat4& world, bool inScreenUi, FrameData& out) {
    // Applies to whatever a component would add itself. The canvas lookup in PlainCollectNode does
    // not look at Enabled, so a canvas switched off is not filtered here.
    if (!c.Enabled() || c.IsDestroying()) return;
    if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(&c)) {
        // The frame keeps the address of the material string, not a copy, which lets the test tell
        // two renderers with equal material names apart.
        if (!inScreenUi) out.meshes.push_back({mesh->mesh, &mesh->material, world, mesh->color});
    } else if (auto* camera = dynamic_cast<engine::Camera*>(&c)) {
        // The strict comparison lets the first camera met win a tie: depths 2, 1, 1 in walk order
        // leave the second camera.
        if (!out.camera || camera->depth < out.camera->depth) out.camera = camera;
    } else if (auto* light = dynamic_cast<engine::Light*>(&c)) {
        if (!out.light) out.light = light;
    } else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(&c)) {
        out.trails.push_back(trail);
    } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&c)) {
        // A fully clear sprite or one without a name adds no entry, so it must not shift the
        // indices of those after it.
        if (sprite->color.a > 0 && !sprite->sprite.empty()) {
            // The length of a matrix column is the scale along that axis with the parents' scales
            // included. The sign is lost: a node scaled by -1 in x gives length 1, so the sprite
            // keeps a positive width.
            const auto length = [&](int column) {
                return engine::Vec3{world.At(0, column), world.At(1, column), world.At(2, column)}.Length();
            };
            out.sprites.push_back({sprite, {world.At(0, 3), world.At(1, 3), world.At(2, 3)},
                                   {sprite->size.x * length(0), sprite->size.y * length(1)}});
        }
    }
}

// Walks depth first, a node's own components before its children, which fixes the order of the
// lists. The matrix and the canvas state go down as arguments, so a change made for one subtree
// does not reach its siblings.
void PlainCollectNode(const engine::Node& node, const Mat4& parent, bool inScreenUi, FrameData& out) {
    // Returning here drops the whole subtree, whatever the children's own flags say.
    if (!node.ActiveSelf()) return;
    // Has to come before the component loop, so that the canvas also decides for meshes listed
    // ahead of it. A node without a canvas hands on what it inherited.
    if (const auto* canvas = node.GetComponent<engine::ui::Canvas>()) inScreenUi = !canvas->IsWorldSpace();
    // Float products depend on how they are grouped, so the parent's finished matrix is multiplied
    // by the local pose at each level. Another grouping could differ in the last bits and fail
    // SameBits.
    const Mat4 world = parent * Mat4::Pose(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    for (const auto& c : node.Components()) PlainCollectComponent(*c, world, inScreenUi, out);
    for (size_t i = 0; i < node.ChildCount(); ++i) PlainCollectNode(*node.Child(i), world, inScreenUi, out);
}

// Stricter than comparing floats: 0 and -0 count as different, while two NaNs with the same bits
// count as equal.
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m.data(), b.m.data(), sizeof(a.m)) == 0; }

class FrameCollectTest : public engine::test::FreshEngineTest {
protected:
    // A seeded tree of odd poses (negative and zero scales among them) with every kind of
    // component in every order: meshes before and after their node's canvas, canvases of both
    // kinds nested in each other, disabled, destroyed and inactive ones.
    void Grow(engine::Node* parent, int depth) {
        // Eight roots, then one to four children a node, down to depth 3. At depth 4 a number is
        // still drawn although the loop makes nothing.
        const int children = depth == 0 ? 8 : 1 + static_cast<int>(random_() % 4);
        for (int i = 0; i < children && depth < 4; ++i) {
            engine::Node* node = parent ? parent->CreateChild("Node") : scene_.CreateNode("Root");
            // Values in a braced list are evaluated left to right, so the draws reach x, y and z
            // in a fixed order.
            node->SetLocalPosition({Uniform(-20, 20), Uniform(-5, 5), Uniform(-20, 20)});
            node->SetLocalEulerAngles({Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180)});
            const float scales[] = {1, 0.5f, 2.25f, -1, 0, 1e-3f};
            node->SetLocalScale({scales[random_() % 6], scales[random_() % 6], scales[random_() % 6]});
            const int components = static_cast<int>(random_() % 4);
            for (int k = 0; k < components; ++k) AddSomething(*node);
            if (random_() % 9 == 0) node->SetActive(false);
            Grow(node, depth + 1);
        }
    }

    void AddSomething(engine::Node& node) {
        engine::Component* added = nullptr;
        // Out of ten rolls four give a mesh, two a trail (8 and 9), and one each a canvas, a
        // camera, a light and a sprite.
        switch (random_() % 10) {
            case 0:
            case 1:
            case 2:
            case 3: {
                auto* mesh = node.AddComponent<engine::MeshRenderer>();
                mesh->mesh = static_cast<engine::PrimitiveMesh>(random_() % 3);
                mesh->color = {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), 1};
                added = mesh;
                break;
            }
            case 4: {
                auto* canvas = node.AddComponent<engine::ui::Canvas>();
                canvas->renderMode =
                    random_() % 2 ? engine::ui::CanvasRenderMode::WorldSpace : engine::ui::CanvasRenderMode::ScreenSpace;
                added = canvas;
                break;
            }
            case 5:
                added = node.AddComponent<engine::Camera>();
                // With four possible depths, ties between cameras are likely, which puts the
                // first-one-wins rule to use.
                static_cast<engine::Camera*>(added)->depth = static_cast<float>(random_() % 4);
                break;
            case 6:
                added = node.AddComponent<engine::Light>();
                break;
            case 7: {
                auto* sprite = node.AddComponent<engine::SpriteRenderer>();
                sprite->sprite = random_() % 4 ? "coin" : "";
                sprite->size = {Uniform(0, 3), Uniform(0, 3)};
                added = sprite;
                break;
            }
            default:
                added = node.AddComponent<engine::TrailRenderer>();
                break;
        }
        // The two rolls are independent, so one component can be both disabled and destroying.
        if (random_() % 8 == 0) added->SetEnabled(false);
        if (random_() % 10 == 0) scene_.Destroy(added);  // destroying until the scene flushes
    }

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

    engine::Scene scene_;
    std::mt19937 random_{20261226};
};

TEST_F(FrameCollectTest, TheFrameHoldsWhatAPlainWalkGathersInItsOrderWithTheSameMatricesBitForBit) {
    Grow(nullptr, 0);
    FrameData expected, actual;
    // Each root starts from the identity and outside a screen canvas, so no state leaks from one
    // root to the next.
    for (size_t i = 0; i < scene_.RootCount(); ++i) PlainCollectNode(*scene_.Root(i), Mat4{}, false, expected);
    CollectFrame(scene_, actual);
    ASSERT_GT(expected.meshes.size(), 50u) << "the tree grew too few meshes to tell anything";

    EXPECT_EQ(actual.camera, expected.camera);
    EXPECT_EQ(actual.light, expected.light);
    EXPECT_EQ(actual.trails, expected.trails);
    // Stops the test on a length mismatch, since the loop indexes both lists by the expected
    // count.
    ASSERT_EQ(actual.meshes.size(), expected.meshes.size());
    for (size_t i = 0; i < expected.meshes.size(); ++i) {
        SCOPED_TRACE("mesh " + std::to_string(i));
        // Compares addresses: the entry must come from the same renderer, not just from one with
        // equal text.
        EXPECT_EQ(actual.meshes[i].material, expected.meshes[i].material);
        EXPECT_EQ(actual.meshes[i].mesh, expected.meshes[i].mesh);
        EXPECT_EQ(actual.meshes[i].color, expected.meshes[i].color);
        EXPECT_TRUE(SameBits(actual.meshes[i].model, expected.meshes[i].model));
    }
    ASSERT_EQ(actual.sprites.size(), expected.sprites.size());
    for (size_t i = 0; i < expected.sprites.size(); ++i) {
        EXPECT_EQ(actual.sprites[i].renderer, expected.sprites[i].renderer);
        EXPECT_EQ(std::memcmp(&actual.sprites[i].centre, &expected.sprites[i].centre, sizeof(engine::Vec3)), 0);
        EXPECT_EQ(std::memcmp(&actual.sprites[i].size, &expected.sprites[i].size, sizeof(engine::Vec2)), 0);
    }
}

// A node's first canvas decides for every mesh of the node, those listed before it too.
TEST_F(FrameCollectTest, ANodesCanvasDecidesForTheMeshesListedBeforeIt) {
    engine::Node* screen = scene_.CreateNode("Screen");
    // Added before the canvas on purpose: a collector that switches state when it reaches the
    // canvas in the list would let this mesh through.
    screen->AddComponent<engine::MeshRenderer>();
    screen->AddComponent<engine::ui::Canvas>();
    engine::Node* world = screen->CreateChild("World");
    auto* shown = world->AddComponent<engine::MeshRenderer>();
    world->AddComponent<engine::ui::Canvas>()->renderMode = engine::ui::CanvasRenderMode::WorldSpace;
    auto* after = world->AddComponent<engine::MeshRenderer>();
    FrameData frame;
    CollectFrame(scene_, frame);
    ASSERT_EQ(frame.meshes.size(), 2u) << "the screen canvas' own mesh belongs to the interface";
    // The two meshes left are the ones around the world canvas, in component order.
    EXPECT_EQ(frame.meshes[0].material, &shown->material);
    EXPECT_EQ(frame.meshes[1].material, &after->material);
}

}  // namespace
}  // namespace platform
