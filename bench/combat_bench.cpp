// Game-logic cost of one frame of the city while it fights: a ten-floor boss under the fight
// tornado's strikes and wind trails, the same with the ad tornado running, and the obstacle-free
// city at full flow between bosses. Each iteration is one 1/60 s frame of the managers' steps and
// the engine's frame loop (no rendering). Counters: allocations per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "city/CityComponents.h"
#include "city/layout/ItemMgr.h"
#include "city/view/WorldViewMgr.h"
#include "combat/CombatRegistration.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/fight/TornadoFightMgr.h"
#include "combat/obstacle/ObstacleMgr.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/scene/SceneManager.h"
#include "framework/bus/Send.h"
#include "framework/data/RefDataMgr.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/save/LocalSave.h"
#include "framework/settings/SettingsMgr.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 12000;

// World 1000 with all ten floors bought at level 25, from the game's own tables and templates.
void StartCity(bool withBoss) {
    engine::SingletonRegistry::ResetAll();
    engine::Log::Instance().ClearSinks();
    engine::Random::Instance().Seed(5);
    engine::RegisterBuiltInComponents();
    city::RegisterCityComponents();
    combat::RegisterCombatComponents();
    framework::RefDataMgr& tables = framework::RefDataMgr::Instance();
    tables.InitBasic();
    for (const char* table : {"floor", "boss", "world", "upgrade", "product", "windtrail", "units"}) tables.LoadTable(table);
    for (int floor = 1; floor <= 10; ++floor) {
        framework::LocalSave::SetInt("World_1000Floor_" + std::to_string(floor) + "Level", 25);
    }
    framework::LocalSave::SetBool("World_1000_HasBoss", withBoss);
    framework::SettingsMgr::Instance().Init();
    framework::ObjectPool::Instance().Init();
    framework::CurrencyMgr::Instance().Init();
    economy::UpgradeMgr::Instance().Init();
    city::ItemMgr::Instance().Init();
    economy::WorldMgr::Instance().Init();
    combat::BossMgr::Instance().Init();
    city::WorldViewMgr::Instance().Init();
    combat::TornadoFightMgr::Instance().Init();
    combat::BossViewMgr::Instance().Init();
    combat::ObstacleMgr::Instance().Init();
}

void Frame() {
    economy::WorldMgr::Instance().Update(kFrame);
    city::ItemMgr::Instance().Update(kFrame);
    city::WorldViewMgr::Instance().Update(kFrame);
    combat::TornadoFightMgr::Instance().Update(kFrame);
    combat::ObstacleMgr::Instance().Update(kFrame);
    engine::FrameLoop(engine::SceneManager::Instance().Active()).Step(kFrame);
}

// The boss never falls during a run: its hit points are topped up out of the timed part.
void KeepBossAlive() {
    combat::BossInfo* boss = combat::BossMgr::Instance().GetCurBossInfo();
    if (boss && boss->Hp() < boss->MaxHp / 2) boss->SetHp(boss->MaxHp);
}

void RunFrames(benchmark::State& state, bool withBoss, bool adTornado) {
    StartCity(withBoss);
    if (adTornado) framework::Send::SendMsg(framework::SendType::AddFightTornadoAD);
    // Warm up: the boss lands, trails run, and the city's props have all been made once, so the
    // pool holds as many of each as the flow ever needs (the city takes over three minutes). The
    // obstacle timer is held at 0 meanwhile: no obstacle comes before the measured frames end.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        combat::ObstacleMgr::Instance().time = 0;
        Frame();
    }
    size_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepBossAlive();
        if (adTornado && combat::TornadoFightMgr::Instance().tornadoADTime < 10) {
            combat::TornadoFightMgr::Instance().tornadoADTime = combat::TornadoFightMgr::TORNADOAD_FIGHT_TIME;
        }
        state.ResumeTiming();
        const size_t before = AllocationCount();
        Frame();
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["fragments"] = combat::BossViewMgr::Instance().curBossView
                                      ? static_cast<double>(combat::BossViewMgr::Instance().curBossView->Fragments.size())
                                      : 0.0;
    engine::SingletonRegistry::ResetAll();
}

void BM_FightTenFloorBoss(benchmark::State& state) { RunFrames(state, true, false); }
void BM_FightTenFloorBossWithAdTornado(benchmark::State& state) { RunFrames(state, true, true); }
void BM_CityFullFlowNoObstacle(benchmark::State& state) { RunFrames(state, false, false); }

BENCHMARK(BM_FightTenFloorBoss)->Unit(benchmark::kMillisecond)->Iterations(3000);
BENCHMARK(BM_FightTenFloorBossWithAdTornado)->Unit(benchmark::kMillisecond)->Iterations(3000);
// 3000 frames are 50 s: less than the minute before the first obstacle.
BENCHMARK(BM_CityFullFlowNoObstacle)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
