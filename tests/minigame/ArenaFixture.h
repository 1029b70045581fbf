#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "engine/FrameLoop.h"
#include "engine/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "framework/data/RefMiniGame.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/pool/ObjectPool.h"
#include "minigame/TornadoGameInfo.h"
#include "minigame/TornadoGameViewMgr.h"
#include "minigame/TornadoPlayerView.h"
#include "minigame/TornadoScreenLink.h"
#include "support/ScratchDir.h"
#include "support/TestAssets.h"

namespace minigame::test {

inline constexpr float kFrame = 0.02f;

// The in-game screen as the arena sees it: every fill it was given and every early end asked.
class FakeScreen final : public TornadoScreen {
public:
    struct State {
        std::vector<float> fills;
        int exits = 0;
    };
    explicit FakeScreen(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void RefreshFill(float progress) override { state_->fills.push_back(progress); }
    void TryExitGame() override { ++state_->exits; }

private:
    std::shared_ptr<State> state_;
};

// The game's own arena content over a scratch asset folder (the game's templates, and its
// layouts unless a test writes its own), the economy's standard worlds, one game row per arena
// scene, and frames that step the physics and the mini-game like the running game does.
class ArenaTest : public combat::test::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::Random::Instance().Seed(5);
        namespace fs = std::filesystem;
        assets = tornado::test::ScratchPath("tornado-arena");
        fs::remove_all(assets);
        fs::create_directories(assets / "JsonData");
        fs::create_directory_symlink(fs::canonical(tornado::test::kGameAssets / "Prefab"), assets / "Prefab");
        fs::create_directory_symlink(fs::canonical(tornado::test::kGameAssets / "JsonData" / "MiniGame"),
                                     assets / "JsonData" / "MiniGame");
        engine::Resources::Instance().SetRoot(assets);
        framework::ObjectPool::Instance().Init();
        StandardTables();
        StartWorlds();
        for (int scene = 1; scene <= 6; ++scene) AddGame(scene, "Scenes_" + std::to_string(scene), scene <= 4 ? 1 + (scene - 1) / 2 : 3);
        screen = std::make_shared<FakeScreen::State>();
        TornadoScreenLink::Instance().Install(std::make_unique<FakeScreen>(screen));
        Mgr().Init();
        loop = std::make_unique<engine::FrameLoop>(scene());
        engine::PhysicsWorld::DriveFrom(*loop);
    }
    void TearDown() override {
        loop.reset();
        CombatTest::TearDown();
        std::filesystem::remove_all(assets);
    }

    // A game on `scene` (its row's index) and the arena row of that scene.
    static void AddGame(int index, const std::string& scene, int playerLevel) {
        framework::RefTornadoGame game;
        game.Index = index;
        game.Name = "Game " + std::to_string(index);
        game.Scene = scene;
        game.UnlockFloor = 1;
        game.Time = 60;
        framework::RefCache<framework::RefTornadoGame>::Instance().map.Store(index, game);
        framework::RefMiniGame arena;
        arena.Index = index;
        arena.Scene = scene;
        arena.UpgradeList = {5, 25, 45, 60, 80};
        arena.PlayerLevel = playerLevel;
        framework::RefCache<framework::RefMiniGame>::Instance().map.Store(index, arena);
    }
    static TornadoGameViewMgr& Mgr() { return TornadoGameViewMgr::Instance(); }
    TornadoGameInfo& Info(int index) {
        info.refTornado = framework::RefTornadoGame::GetRef(index);
        return info;
    }
    void Enter(int index) { framework::Send::SendMsg(framework::SendType::EnterTornadoGame, &Info(index)); }
    static void Exit() { framework::Send::SendMsg(framework::SendType::ExitTornadoGame); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop->Step(kFrame);
            Mgr().Update(kFrame);
        }
    }
    TornadoPlayerView& Player() { return *Mgr().tornadoPlayer(); }
    // The player at a stage, its pull and damage as the stage gives them.
    void SetStage(int stage) {
        Player().ViewLevel = stage;
        Player().RefreshData();
    }

    std::filesystem::path assets;
    std::shared_ptr<FakeScreen::State> screen;
    std::unique_ptr<engine::FrameLoop> loop;
    TornadoGameInfo info;
};

}  // namespace minigame::test
