/*
 * Checks the object pool through its public calls: Get hands out a node built from a template,
 * Recycle takes it back, and PooledCount tells how many wait under a name. The fixture resets the
 * engine, points the asset root at the test assets and only then initialises the pool. Waiting
 * nodes are filed under their clone name, such as FwBall(Clone), while Get takes the template
 * name, so both spellings occur. Refusals and failed lookups are read from a captured log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/pool/ObjectPool.h"
#include "support/FreshEngineTest.h"

namespace {

using engine::Node;
using engine::Vec3;
using framework::ObjectPool;

// Templates: "Prefab/ui/FwBall" and another FwBall in "Prefab/ui/FwPool".
class PoolTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
        // Captured before Init, so whatever the pool logs while starting is kept as well.
        sink = engine::Log::Instance().Capture();
        pool().Init();
    }

    static ObjectPool& pool() { return ObjectPool::Instance(); }
    static Node* MakeParent(const char* name) { return engine::SceneManager::Instance().Active().CreateNode(name); }

    std::shared_ptr<engine::MemoryLogSink> sink;
};

TEST_F(PoolTest, ARecycledObjectIsHandedOutAgainActive) {
    Node* parent = MakeParent("City");
    // The last argument asks for a reset: with true the local position becomes zero, while the
    // false used for second further down keeps the template's 4, 5, 6.
    Node* ball = pool().Get("ui", "FwBall", parent, true);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Name(), "FwBall(Clone)");
    EXPECT_EQ(ball->Parent(), parent);
    EXPECT_EQ(ball->LocalPosition(), Vec3{}) << "reset";
    ASSERT_NE(ball->Find("Body"), nullptr);

    pool().Recycle(ball);
    EXPECT_FALSE(ball->ActiveSelf());
    EXPECT_EQ(ball->Parent(), pool().GetTrans());
    EXPECT_EQ(pool().GetTrans()->Name(), "Pool");
    EXPECT_EQ(pool().PooledCount("FwBall(Clone)"), 1u);

    // The template is cached under its name, so the short form finds it without a path.
    Node* again = pool().Get("FwBall", parent, false);
    EXPECT_EQ(again, ball);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), parent);
    EXPECT_EQ(pool().PooledCount("FwBall(Clone)"), 0u);

    // The one pooled node is out again, so this call has to build a new one.
    Node* second = pool().Get("FwBall", parent, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, ball);
    EXPECT_EQ(second->LocalPosition(), (Vec3{4, 5, 6})) << "the template's placement kept";
    EXPECT_FALSE(sink->Contains("Failed Load_UIPrefab"));
}

TEST_F(PoolTest, ParkingKeepsTheObjectActiveHighAboveUntilItIsTakenAgain) {
    Node* ball = pool().Get("ui", "FwBall", true);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Parent(), pool().PoolTrans());
    Node* holder = MakeParent("Holder");
    // The offset of 10 on x gives the ball a parent away from the origin.
    holder->SetPosition({10, 0, 0});
    ball->SetParent(holder, false);

    // With both flags true the node goes under the pool node, stays active and is moved to
    // kParkPosition. With both false, as at the end, it is switched off and keeps its parent. The
    // plain Recycle(node) re-parents and switches off.
    pool().Recycle(ball, true, true);
    EXPECT_TRUE(ball->ActiveSelf());
    EXPECT_EQ(ball->Position(), ObjectPool::kParkPosition);
    EXPECT_EQ(ball->Parent(), pool().GetTrans());

    Node* other = MakeParent("Other");
    Node* again = pool().Get("FwBall", other, false);
    EXPECT_EQ(again, ball);
    EXPECT_EQ(again->Parent(), other);
    EXPECT_EQ(again->Position(), ObjectPool::kParkPosition) << "re-parented keeping its world position";

    pool().Recycle(again, false, false);
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), other) << "left where it was";
}

TEST_F(PoolTest, KeyedNamesKeepEquallyNamedTemplatesOfTwoFoldersApart) {
    // The fourth argument joins the folder to the clone name: FwBall from ui becomes
    // FwBallui(Clone). Without it both templates would share the name FwBall(Clone).
    Node* plain = pool().Get("ui", "FwBall", true, true);
    Node* nested = pool().Get("ui/FwPool", "FwBall", true, true);
    ASSERT_TRUE(plain && nested);
    EXPECT_EQ(plain->Name(), "FwBallui(Clone)");
    EXPECT_EQ(nested->Name(), "FwBallui/FwPool(Clone)");
    EXPECT_NE(nested->Find("Shell"), nullptr) << "each from its own folder";
    pool().Recycle(plain);
    pool().Recycle(nested);
    EXPECT_EQ(pool().PooledCount("FwBallui(Clone)"), 1u);
    EXPECT_EQ(pool().PooledCount("FwBallui/FwPool(Clone)"), 1u);

    EXPECT_EQ(pool().Get("ui/FwPool", "FwBall", true, true), nested);
    EXPECT_EQ(pool().Get("ui", "FwBall", true, true), plain);
}

TEST_F(PoolTest, ASecondRecycleOfOneObjectIsRefused) {
    Node* ball = pool().Get("ui", "FwBall", true);
    pool().Recycle(ball);
    // Had this call stored the node a second time, the two Gets below would both return ball.
    pool().Recycle(ball);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Warning, "FwBall(Clone) is already in the pool"));
    EXPECT_EQ(pool().PooledCount("FwBall(Clone)"), 1u);
    Node* first = pool().Get("FwBall", true);
    Node* second = pool().Get("FwBall", true);
    EXPECT_EQ(first, ball);
    EXPECT_NE(second, ball) << "never handed out twice";
}

TEST_F(PoolTest, AMissingTemplateIsLoggedAndGivesNothing) {
    EXPECT_EQ(pool().Get("FwNope", true), nullptr);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/FwNope"));
    // The folder is put between Prefab/ and the name; the short form above looks straight under
    // Prefab/.
    EXPECT_EQ(pool().Get("Folder", "FwNope", true, false), nullptr);
    EXPECT_TRUE(sink->Contains("Failed Load_UIPrefab from Prefab/Folder/FwNope"));
    pool().Recycle(nullptr);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "nothing to recycle"));
}

}  // namespace
