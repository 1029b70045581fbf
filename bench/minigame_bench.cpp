#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocationCounter.h"
#include "city/CityComponents.h"
#include "combat/CombatRegistration.h"
#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "framework/bus/Send.h"
#include "framework/data/RefMiniGame.h"
#include "framework/data/RefRecord.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/pool/ObjectPool.h"
#include "minigame/ArchitectureView.h"
#include "minigame/CellView.h"
#include "minigame/TornadoGameInfo.h"
#include "minigame/TornadoGameView.h"
#include "minigame/TornadoGameViewMgr.h"
#include "minigame/TornadoPlayerView.h"

namespace {

constexpr float kArenaFrame = 0.02f;

// The largest arena's game row and its giant model set.
void LargestArenaTables() {
    framework::RefTornadoGame game;
    game.Index = 6;
    game.Scene = "Scenes_6";
    game.UnlockFloor = 9;
    game.Time = 90;
    framework::RefCache<framework::RefTornadoGame>::Instance().map.Store(6, game);
    framework::RefMiniGame arena;
    arena.Index = 6;
    arena.Scene = "Scenes_6";
    arena.UpgradeList = {5, 20, 40, 60, 80};
    arena.PlayerLevel = 3;
    framework::RefCache<framework::RefMiniGame>::Instance().map.Store(6, arena);
}

struct ArenaCounts {
    int standing = 0;
    int loose = 0;
    int pulled = 0;
};

ArenaCounts Count(const minigame::TornadoGameView& view) {
    ArenaCounts counts;
    for (const auto& building : view.architectureViews) {
        if (!building->isDestory) ++counts.standing;
        for (const auto& cell : building->cells) {
            if (cell->isActive && !cell->isDestory) ++counts.loose;
            if (cell->indraft) ++counts.pulled;
        }
    }
    return counts;
}

// The densest moments of the game: the largest arena fully built and a stage-6 tornado of the
// giant model set. Standing (argument 0): set down in the middle, it breaks every building in its
// reach at once and pulls their fragments up its funnel while the rest of the arena stands.
// Sweeping (argument 1): it crosses the arena at full speed from its west edge, breaking
// buildings all the way. One iteration is one frame of the mini-game: its managers' step and the
// engine's frame with its physics step.
void BM_MiniGameLargestArenaStageSix(benchmark::State& state) {
    const bool sweep = state.range(0) != 0;
    const engine::Vec3 start = sweep ? engine::Vec3{-250, 0, 0} : engine::Vec3{0, 0, 0};
    engine::SingletonRegistry::ResetAll();
    engine::Random::Instance().Seed(3);
    engine::RegisterBuiltInComponents();
    city::RegisterCityComponents();
    combat::RegisterCombatComponents();
    LargestArenaTables();
    framework::ObjectPool::Instance().Init();
    minigame::TornadoGameViewMgr& mgr = minigame::TornadoGameViewMgr::Instance();
    mgr.Init();
    engine::FrameLoop loop(engine::SceneManager::Instance().Active());
    engine::PhysicsWorld::DriveFrom(loop);
    minigame::TornadoGameInfo info{framework::RefTornadoGame::GetRef(6), false};
    // A first game of three seconds fills the pool, the tween slots and the physics pairs; the
    // timed one is the second, as every game after the first is.
    for (int game = 0; game < 2; ++game) {
        if (game > 0) framework::Send::SendMsg(framework::SendType::ExitTornadoGame);
        framework::Send::SendMsg(framework::SendType::EnterTornadoGame, &info);
        minigame::TornadoPlayerView& player = *mgr.tornadoPlayer();
        player.ViewLevel = 6;
        player.RefreshData();
        player.Trans->SetPosition(start);
        // The stick pushed straight up: heading +x, across the arena.
        if (sweep) framework::Send::SendMsg(framework::SendType::CtrlDrag, engine::Vec2{0, 1});
        // The funnel takes its reach and the fragments are on their way up.
        const int frames = game == 0 ? 160 : 10;
        for (int i = 0; i < frames; ++i) {
            loop.Step(kArenaFrame);
            mgr.Update(kArenaFrame);
        }
    }
    const ArenaCounts atStart = Count(*mgr.GameView());

    size_t frames = 0;
    double seconds = 0;
    size_t gameAllocations = 0;
    const size_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const size_t beforeGame = AllocationCount();
        mgr.Update(kArenaFrame);
        gameAllocations += AllocationCount() - beforeGame;
        loop.Step(kArenaFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const size_t allocations = AllocationCount() - allocationsBefore;
    const ArenaCounts atEnd = Count(*mgr.GameView());
    const double perFrame = frames ? 1.0 / static_cast<double>(frames) : 0;
    state.counters["logic_ms_per_frame"] = 1000.0 * seconds * perFrame;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) * perFrame;
    // The rest is the engine's frame: a body whose colliders change (a fragment breaking loose or
    // vanishing) is rebuilt in the next physics step.
    state.counters["game_allocs_per_frame"] = static_cast<double>(gameAllocations) * perFrame;
    state.counters["buildings"] = static_cast<double>(mgr.GameView()->allItemCount);
    state.counters["standing_at_start"] = atStart.standing;
    state.counters["standing_at_end"] = atEnd.standing;
    state.counters["loose_at_start"] = atStart.loose;
    state.counters["pulled_at_start"] = atStart.pulled;
    state.counters["pulled_at_end"] = atEnd.pulled;
    state.counters["physics_objects"] = static_cast<double>(engine::PhysicsWorld::Instance().ObjectCount());
    engine::SingletonRegistry::ResetAll();
}
// 150 frames: three seconds of play, before the first loose fragments time out.
BENCHMARK(BM_MiniGameLargestArenaStageSix)->Arg(0)->Arg(1)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace
