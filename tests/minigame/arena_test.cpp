/*
 * Plays the tornado mini-game on the fixture's arenas and checks damage by stage, progress,
 * reward, loose fragments, pooling and missing data. Tests steer it through messages and direct
 * calls on the player and building views, then read the outcome from the manager, those views, the
 * recording screen and the log. Time moves only when frames are stepped at 0.02 s each, so
 * durations appear as frame counts: 15 frames are 0.3 s, 200 are 4 s. One derived fixture isolates
 * a single building; another makes two fragments by hand and updates them itself.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/CameraLink.h"
#include "combat/CityLink.h"
#include "economy/EconomyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "minigame/ArchitectureView.h"
#include "minigame/CellView.h"
#include "minigame/TornadoGameView.h"
#include "minigame/ArenaFixture.h"

namespace minigame::test {
namespace {

using economy::test::MsgRecorder;
using framework::SendType;

constexpr engine::Vec3 kFar{400, 0, 400};
// Half extent of the replacement bounds: they run from -10000 to 10000 on each axis, so kFar at
// 400 lies well inside them.
constexpr engine::Vec3 kEverywhere{10000, 10000, 10000};

class ArenaGameTest : public ArenaTest {
protected:
    // A running game on the first arena, with one of its buildings of `level` moved out to a
    // spot of its own and the player, free of the arena's edge, waiting 10 units before it.
    ArchitectureView& LoneBuilding(int level) {
        // The order matters: the game must run before there is a player or a building list to work
        // on, and the bounds are widened before the player is moved out to kFar.
        Enter(1);
        EXPECT_TRUE(Mgr().IsTornadoGame());
        Player().SetBounds(engine::Vec3{} - kEverywhere, kEverywhere);
        ArchitectureView* chosen = nullptr;
        // There is no break, so the last building of the level is the one chosen. The level must
        // be one that the first arena has.
        for (const auto& view : Mgr().GameView()->architectureViews) {
            if (view->Level == level) chosen = view.get();
        }
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method has to return a reference.
        EXPECT_NE(chosen, nullptr) << "the first arena has a building of level " << level;
        chosen->Trans->SetPosition(kFar);
        Player().Trans->SetPosition(kFar - engine::Vec3{10, 0, 0});
        // Two frames step physics and game with both at their new places before the test begins,
        // still 10 units apart.
        Frames(2);
        return *chosen;
    }
    // Only sets the position; the contact takes effect in the frames stepped afterwards.
    void MovePlayerOnto(const ArchitectureView& building) { Player().Trans->SetPosition(building.Trans->Position()); }
};

// Only the level three part of the name is checked here; the next two tests cover levels four and
// five.
TEST_F(ArenaGameTest, AStageThreeTornadoTakesLevelThreeAtOnceWearsDownLevelFourAndBouncesOffLevelFive) {
    ArchitectureView& three = LoneBuilding(3);
    SetStage(3);
    ASSERT_EQ(Player().Damage, 50);
    MovePlayerOnto(three);
    Frames(1);
    EXPECT_TRUE(three.isDestory);
    // A fallen building must have released all its fragments, not merely be marked as down.
    EXPECT_TRUE(std::all_of(three.cells.begin(), three.cells.end(), [](const auto& cell) { return cell->isActive; }));
}

// With 500 HP and 50 damage per tick the building needs ten ticks. A tick comes every 15 frames,
// so the fall is due at frame 150, 3 s after contact.
TEST_F(ArenaGameTest, ALevelFourBuildingLosesFiftyEveryThreeTenthsAndFallsOnTheTenthTick) {
    ArchitectureView& four = LoneBuilding(4);
    SetStage(3);
    ASSERT_EQ(four.HP(), 500);
    MovePlayerOnto(four);
    // 14 frames are 0.28 s, just short of the first tick; the single frame after them completes
    // 0.3 s.
    Frames(14);
    EXPECT_EQ(four.HP(), 500) << "no damage before the first 0.3 s inside";
    Frames(1);
    EXPECT_EQ(four.HP(), 450);
    // Eight more ticks take 450 down to 50, leaving exactly one tick's worth of HP for the last
    // step.
    Frames(15 * 8);
    EXPECT_EQ(four.HP(), 50);
    EXPECT_FALSE(four.isDestory);
    Frames(15);
    EXPECT_TRUE(four.isDestory) << "the tenth tick";
}

TEST_F(ArenaGameTest, ALevelFiveBuildingTakesFiftyOncePerContactAndThrowsTheTornadoBack) {
    ArchitectureView& five = LoneBuilding(5);
    SetStage(3);
    // Steering straight at it along +x: the stick's (0, 1) heads away from the camera.
    framework::Send::SendMsg(SendType::CtrlDrag, engine::Vec2{0, 1});
    // The building lies 10 units away along +x, so this confirms that the steering leads into it
    // before the approach is timed.
    const engine::Vec3 forward = Player().itemRoot->Forward();
    ASSERT_NEAR(forward.x, 1, 1e-4f);
    // The cap of 200 frames, 4 s, makes a tornado that misses fail on the HP check below instead
    // of looping for ever.
    int frames = 0;
    while (five.HP() == 1000 && frames++ < 200) Frames(1);
    ASSERT_EQ(five.HP(), 950);
    EXPECT_FALSE(Player().allowMove);
    Frames(1);
    // A negative dot product with the old heading means that it moves backwards, here at more than
    // 1 unit per second.
    EXPECT_LT(engine::Vec3::Dot(Player().rigidbody->Velocity(), forward), -1.0f) << "the rebound impulse";
    Frames(5);
    EXPECT_EQ(five.HP(), 950) << "no ticks while it overlaps";
    EXPECT_FALSE(five.isDestory);
}

// 19 of 20 down gives 0.95 * 1.05 = 0.9975, still short of the end. All 20 would give 1.05, but
// the screen must be handed 1.0, and the early end must be asked for exactly once.
TEST_F(ArenaTest, ProgressIsOnePointZeroFiveTimesTheShareDownAndEndsTheGameAtOne) {
    engine::Node* arena = scene().CreateNode("ScenesGroup");
    scene().CreateNode("Scenes", arena);
    // The view is built directly over a bare node tree, without entering a game, so the total of
    // 20 can be set by hand and each message stands for one building down.
    TornadoGameView view(*arena);
    view.allItemCount = 20;
    for (int i = 0; i < 19; ++i) framework::Send::SendMsg(SendType::CheckAllDestory);
    EXPECT_FLOAT_EQ(screen->fills.back(), 0.9975f);
    EXPECT_EQ(screen->exits, 0);
    framework::Send::SendMsg(SendType::CheckAllDestory);
    EXPECT_FLOAT_EQ(screen->fills.back(), 1.0f);
    EXPECT_EQ(screen->exits, 1);
}

TEST_F(ArenaTest, TheFourthBuildingDownGivesStageTwoAndMovesTheCamera) {
    Enter(1);
    // Listening starts after the game is entered, so a camera message sent during entry would not
    // be counted.
    MsgRecorder seen;
    seen.Listen({SendType::CameraOffestChange});
    // The first threshold in the fixture's upgrade list is 5. Three messages leave the player at
    // stage 1, and the fourth brings Level to 5 and with it stage 2.
    for (int i = 0; i < 3; ++i) framework::Send::SendMsg(SendType::PlayerLevelUp);
    EXPECT_EQ(Player().ViewLevel, 1);
    EXPECT_EQ(seen.Count(SendType::CameraOffestChange), 0u);
    framework::Send::SendMsg(SendType::PlayerLevelUp);
    EXPECT_EQ(Player().Level, 5);
    EXPECT_EQ(Player().ViewLevel, 2);
    EXPECT_EQ(seen.Count(SendType::CameraOffestChange), 1u);
    EXPECT_TRUE(Player().tornadoRoot->Find("3D_Tornado_LV2")->ActiveSelf());
    EXPECT_FALSE(Player().tornadoRoot->Find("3D_Tornado_LV1")->ActiveSelf());
}

TEST_F(ArenaTest, EachStageOfEachModelSetSetsDamageSpeedAndReach) {
    struct Case {
        int game;  // its arena's model set: 1, 2 or 3
        int stage;
        int damage;
        float speed;
        float radius;
        float reboundForce;
        float rotationForce;
    };
    // The fixture gives games 1 and 2 model set 1, games 3 and 4 set 2, and games 5 and 6 set 3.
    // Speeds are spelled out as formulas where they grow with the stage: stage 6 of set 1 is (7.2
    // + 1) * 1.2 = 9.84.
    const Case cases[] = {
        {1, 1, 10, (1.2f * 1 + 1) * 1.2f, 0.3f, 3, 2 * 0.7f},
        {1, 6, 700, (1.2f * 6 + 1) * 1.2f, 2.5f, 3, 5 * 0.7f},
        {3, 3, 50, 15.6f, 2.2f, 4, 3 * 0.7f},
        {5, 5, 400, (15.0f * 5 + 1) * 1.2f, 27, 20, 4 * 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " stage " << c.stage);
        Enter(c.game);
        SetStage(c.stage);
        EXPECT_EQ(Player().Damage, c.damage);
        EXPECT_NEAR(Player().speed, c.speed, 1e-4f);
        EXPECT_FLOAT_EQ(Player().collider->Radius(), c.radius);
        EXPECT_FLOAT_EQ(Player().reboundForce, c.reboundForce);
        EXPECT_NEAR(Player().rotationForce, c.rotationForce, 1e-5f);
        // Each case leaves its game, so the next one enters afresh with its own model set.
        Exit();
    }
}

// The two worlds earn 60 + 40 = 100 per second. Stage 1 pays only the fixed 100; stage 4 is three
// stages above the first and pays 100 * 3 * 8 + 100 = 2500.
TEST_F(ArenaTest, TheRewardIsTheIncomeTimesEightPerStageAboveTheFirstPlusAHundred) {
    // Every world's income counts, not only the current one's.
    World(1000).FloorsPerSecondIncome = 60;
    World(1001).FloorsPerSecondIncome = 40;
    const double income = 100;
    Enter(1);
    EXPECT_DOUBLE_EQ(Mgr().GetGain(), 100);
    SetStage(4);
    EXPECT_DOUBLE_EQ(Mgr().GetGain(), income * 3 * 8 + 100);
}

TEST_F(ArenaTest, WhileAGameRunsTheFightAndTheCameraKnowIt) {
    EXPECT_FALSE(combat::City().MiniGameRunning());
    Enter(1);
    EXPECT_TRUE(combat::City().MiniGameRunning());
    Exit();
    EXPECT_FALSE(combat::City().MiniGameRunning());
}

// ---- fragments ----

class FragmentTest : public ArenaTest {
protected:
    // A building of two fragments broken by a stage-6 tornado standing on the first one; the
    // second lies far outside the funnel.
    void SetUp() override {
        // The base set-up must come first, since it loads the tables and the manager that Enter
        // relies on. The stage is set before the fragments are made, and they are given this
        // player.
        ArenaTest::SetUp();
        Enter(1);
        Player().SetBounds(engine::Vec3{} - kEverywhere, kEverywhere);
        SetStage(6);
        building = scene().CreateNode("Shed");
        near = Fragment("Near", {0, 2, 0});
        // The stage-6 funnel of this model set has a radius of 2.5, so a fragment 30 units away is
        // never touched.
        far = Fragment("Far", {30, 0.5f, 0});
        Player().Trans->SetPosition({});
    }
    std::unique_ptr<CellView> Fragment(const std::string& name, engine::Vec3 at) {
        engine::Node* node = scene().CreateNode(name, building);
        node->SetLocalPosition(at);
        node->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto cell = std::make_unique<CellView>(*node);
        cell->SetData(&Player());
        return cell;
    }
    // These fragments were made by the test and belong to no building view, so their Update is
    // called here, after the physics and the manager have run for the same frame.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            near->Update(kFrame);
            far->Update(kFrame);
        }
    }
    engine::Node* building = nullptr;
    // Each pointer owns the fragment's view; the node under it was created in the scene.
    std::unique_ptr<CellView> near;
    std::unique_ptr<CellView> far;
};

TEST_F(FragmentTest, AHeldFragmentIsNeverPulledAndAnActiveOneSpiralsUpUntilItLeavesTheFunnel) {
    // The near fragment stands inside the funnel for five frames and must still not be drawn in,
    // because only Active sets it loose.
    Step(5);
    EXPECT_FALSE(near->indraft) << "held still, its collider off";
    near->Active();
    far->Active();
    Step(1);
    ASSERT_TRUE(near->indraft);
    const engine::Vec3 start = near->Trans->Position();
    // Ten frames are 0.2 s, so a rise of 0.4 means an average climb of more than 2 units per
    // second.
    Step(10);
    EXPECT_GT(near->Trans->Position().y, start.y + 0.4f) << "lifted at the stage's lift force";
    // At most 150 more frames follow the 11 already stepped since Active, about 3.2 s in all. That
    // is under the 4 s lifetime, so the fragment can only have vanished by leaving the funnel.
    int frames = 0;
    while (!near->isDestory && frames++ < 150) Step(1);
    EXPECT_TRUE(near->isDestory) << "it vanishes once it has left the funnel";
    EXPECT_LT(frames, 150) << "before its 4 s ran out";
    Step(101);
    EXPECT_FALSE(near->Trans->ActiveSelf()) << "shrunk away in 2 s";
    EXPECT_FLOAT_EQ(near->Trans->LocalScale().x, 0);
}

TEST_F(FragmentTest, ALooseFragmentThatNoTornadoTouchesVanishesAfterFourSeconds) {
    far->Active();
    // 199 frames are 3.98 s, so the fragment must still be there; the next frame completes the 4
    // s.
    Step(199);
    EXPECT_FALSE(far->isDestory);
    Step(1);
    EXPECT_TRUE(far->isDestory);
    // One frame more than the 2 s of shrinking.
    Step(101);
    EXPECT_FALSE(far->Trans->ActiveSelf());
    far->ClearData();
    EXPECT_FLOAT_EQ(far->Trans->LocalScale().x, 1) << "back at its rest pose for the next game";
    EXPECT_EQ(far->Trans->LocalPosition().x, 30);
}

// ---- a whole game, twice ----

size_t CountNodes(const engine::Node& node) {
    // Starts at one for the node itself. Inactive nodes count as well, since nothing here looks at
    // the active state.
    size_t n = 1;
    for (size_t i = 0; i < node.ChildCount(); ++i) n += CountNodes(*node.Child(i));
    return n;
}

size_t SceneNodes(engine::Scene& scene) {
    size_t n = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i) n += CountNodes(*scene.Root(i));
    return n;
}

TEST_F(ArenaTest, TearingDownReturnsEverythingSoASecondGameBuildsFromThePoolAlone) {
    Enter(2);
    const int buildings = Mgr().GameView()->allItemCount;
    ASSERT_GT(buildings, 0);
    // Half the arena down, fragments loose and flying.
    SetStage(6);
    // The pointers are copied out first, so the view's own list is not being walked while Death
    // runs. They do not own the buildings.
    std::vector<ArchitectureView*> views;
    for (const auto& view : Mgr().GameView()->architectureViews) views.push_back(view.get());
    for (size_t i = 0; i < views.size(); i += 2) views[i]->Death();
    Frames(60);
    // Counted while the first game is running, to be compared with the second at the same point.
    // Anything the teardown failed to give back would have to be made anew and would raise the
    // second count.
    const size_t nodes = SceneNodes(scene());
    Exit();
    Frames(1);
    EXPECT_FALSE(Mgr().IsTornadoGame());

    Enter(2);
    Frames(1);
    EXPECT_EQ(SceneNodes(scene()), nodes) << "nothing new was made";
    EXPECT_EQ(Mgr().GameView()->allItemCount, buildings);
    EXPECT_EQ(Mgr().GameView()->destoryItemCount, 0);
    EXPECT_EQ(Player().ViewLevel, 1);
    // Reused buildings must look new: standing, at the full HP of their level, with fragments
    // visible, held still and at their original scale, although half of them were broken in the
    // first game.
    for (const auto& view : Mgr().GameView()->architectureViews) {
        ASSERT_FALSE(view->isDestory);
        ASSERT_EQ(view->HP(), ArchitectureView::kHPList[static_cast<size_t>(view->Level)]);
        for (const auto& cell : view->cells) {
            ASSERT_TRUE(cell->Trans->ActiveInHierarchy());
            ASSERT_FALSE(cell->isActive);
            ASSERT_TRUE(cell->rigidbody->IsKinematic());
            ASSERT_FLOAT_EQ(cell->Trans->LocalScale().x, cell->oriLocalScale.x);
        }
    }
}

TEST_F(ArenaTest, EveryArenaBuildingIsOnItsLayerAndEverySceneFillsItsSixGroups) {
    for (int game = 1; game <= 6; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game);
        // Drops what set-up and earlier games logged, so an error found below belongs to this
        // game. The message after the check is evaluated only on failure, so front() is not called
        // on an empty log.
        log->Clear();
        Enter(game);
        EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "")) << log->Entries().front().message;
        EXPECT_FALSE(Mgr().GameView()->birthPosList.empty());
        // Seven slots let levels 1 to 6 index directly; slot 0 is not checked.
        std::vector<int> perLevel(7, 0);
        for (const auto& view : Mgr().GameView()->architectureViews) ++perLevel[static_cast<size_t>(view->Level)];
        for (int level = 1; level <= 6; ++level) EXPECT_GT(perLevel[static_cast<size_t>(level)], 0) << "level " << level;
        EXPECT_GE(Mgr().GameView()->allItemCount, 60) << "enough buildings to reach the last stage";
        Exit();
    }
}

// ---- bad input ----

TEST_F(ArenaTest, AGameWithoutAnArenaRowDoesNotStartAndTheCityComesBack) {
    // Only the game row is stored. Index 9 has no arena row, as the fixture makes rows 1 to 6
    // alone.
    framework::RefTornadoGame game;
    game.Index = 9;
    game.Scene = "Scenes_9";
    framework::RefCache<framework::RefTornadoGame>::Instance().map.Store(9, game);
    MsgRecorder seen;
    seen.Listen({SendType::WorldChange});
    Enter(9);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "error RefMiniGame is Null!"));
    EXPECT_FALSE(Mgr().IsTornadoGame());
    EXPECT_EQ(Mgr().GameView(), nullptr) << "no half-built arena";
    EXPECT_EQ(Mgr().tornadoPlayer(), nullptr);
    Frames(2);
    ASSERT_NE(seen.Last(SendType::WorldChange), nullptr);
    EXPECT_EQ(seen.Last(SendType::WorldChange)->numbers, std::vector<double>{1}) << "the city is rebuilt";
}

TEST_F(ArenaTest, AGameWhoseSceneTheArenaLacksDoesNotStartEither) {
    // Both rows exist this time, but the arena has no such scene. The start therefore fails after
    // the arena and the player were taken from the pool, and both must be back there, one of each.
    AddGame(9, "Scenes_9", 1);
    Enter(9);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the arena has no scene"));
    EXPECT_FALSE(Mgr().IsTornadoGame());
    EXPECT_EQ(Mgr().GameView(), nullptr);
    EXPECT_EQ(framework::ObjectPool::Instance().PooledCount("ScenesGroup(Clone)"), 1u) << "the arena went back";
    EXPECT_EQ(framework::ObjectPool::Instance().PooledCount("Tornado_Player(Clone)"), 1u);
}

TEST_F(ArenaTest, AnArenaWithoutStartPointsStartsTheTornadoAtTheSceneOriginWithAWarning) {
    // Takes the arena from the pool, strips it and gives it back, so that Enter picks up this same
    // altered node. The checks below rely on that when they compare against it.
    engine::Node* arena = framework::ObjectPool::Instance().Get("World", "ScenesGroup", false);
    // Detaching a child shortens the list, so the loop keeps removing index 0 until none is left.
    engine::Node* points = arena->Find("Scenes/Scenes_1/PlayerBirthPoints");
    while (points->ChildCount() > 0) points->Child(0)->SetParent(nullptr);
    framework::ObjectPool::Instance().Recycle(arena);
    Enter(1);
    EXPECT_TRUE(Mgr().IsTornadoGame());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "has no start points"));
    EXPECT_EQ(Player().Trans->Parent(), arena->Find("Scenes/Scenes_1"));
    EXPECT_EQ(Player().Trans->Position(), arena->Find("Scenes/Scenes_1")->Position());
}

TEST_F(ArenaTest, AMissingLayoutOrAnUnknownBuildingIsLoggedAndSkipped) {
    namespace fs = std::filesystem;
    // The folder is a symlink to the game's real layouts. remove deletes the link and not its
    // target, and a real folder must replace it before writing, or the test layout would land
    // among the game's assets.
    fs::remove(assets / "JsonData" / "MiniGame");
    fs::create_directories(assets / "JsonData" / "MiniGame");
    // One known and one unknown building, and no file for level 2, so a single building is
    // expected. The temporary stream closes at the end of the statement, which puts the file on
    // disk before the game is entered.
    std::ofstream(assets / "JsonData" / "MiniGame" / "Scenes_1_LV1.json")
        << R"({"list": [{"name": "Shed_A", "pos": {"x": 3, "y": 0, "z": 3}, "eulerAngles": {"x": 0, "y": 0, "z": 0}},)"
        << R"( {"name": "NoSuchShed", "pos": {"x": 6, "y": 0, "z": 3}, "eulerAngles": {"x": 0, "y": 0, "z": 0}}]})";
    Enter(1);
    EXPECT_TRUE(Mgr().IsTornadoGame());
    EXPECT_EQ(Mgr().GameView()->allItemCount, 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no building NoSuchShed"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no layout JsonData/MiniGame/Scenes_1_LV2"));
}

}  // namespace
}  // namespace minigame::test
