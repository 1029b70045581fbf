/*
 * Plays the city without drawing it and reports time, allocations and scene growth per run. The
 * reference rows are stored by hand, the floors are raised to level 25, and three minutes of
 * frames run before anything is measured. The measured loop then makes the same three calls as
 * CityFrame, with clock and allocation readings around them. The scene is counted before and after
 * it, so a steady state shows as little growth.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocationCounter.h"
#include "city/CityComponents.h"
#include "city/absorb/ItemMoveMgr.h"
#include "city/layout/ItemMgr.h"
#include "city/view/WorldViewMgr.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "framework/data/RefFloor.h"
#include "framework/data/RefProduct.h"
#include "framework/data/RefRecord.h"
#include "framework/data/RefWorld.h"
#include "framework/pool/ObjectPool.h"

namespace {

// Counts the node itself plus its whole subtree by recursion: a leaf gives 1, a node with two
// leaves gives 3.
size_t CountNodes(const engine::Node& n) {
    size_t count = 1;
    for (size_t i = 0; i < n.ChildCount(); ++i) count += CountNodes(*n.Child(i));
    return count;
}

// Sums the trees under all roots of the active scene; a scene without roots gives 0.
size_t SceneNodes() {
    const engine::Scene& scene = engine::SceneManager::Instance().Active();
    size_t count = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i) count += CountNodes(*scene.Root(i));
    return count;
}

constexpr float kFrame = 1.0f / 60.0f;

// Three themes of ten floors and the first three worlds, row by row.
void CityTables() {
    for (int theme = 0; theme < 3; ++theme) {
        for (int position = 1; position <= 10; ++position) {
            framework::RefFloor row;
            // Floor ids run on across the themes: theme 1, position 3 gives floor 13 in world
            // 1001, while Index starts again at 1 in every world.
            row.FloorID = theme * 10 + position;
            row.WorldID = 1000 + theme;
            row.GrindRate = 1;
            row.Index = position;
            framework::RefCache<framework::RefFloor>::Instance().map.Store(row.FloorID, row);
        }
    }
    // The rows reach up to 25 because that is the level the benchmark gives its floors.
    for (int lv = 1; lv <= 25; ++lv) {
        framework::RefProduct row;
        row.Lv = lv;
        row.Speed = 1;
        framework::RefCache<framework::RefProduct>::Instance().map.Store(lv, row);
    }
    for (int world = 1000; world <= 1002; ++world) {
        framework::RefWorld row;
        row.WorldID = world;
        // World 1000 gets "World_1" and world 1002 gets "World_3".
        row.Prefab = "World_" + std::to_string(world - 999);
        framework::RefCache<framework::RefWorld>::Instance().map.Store(world, row);
    }
}

// The city's own frame: its managers in the start-up component's order, then the scene (props,
// absorber, people, roads) through the engine's frame loop.
void CityFrame(engine::FrameLoop& loop) {
    city::ItemMgr::Instance().Update(kFrame);
    city::WorldViewMgr::Instance().Update(kFrame);
    loop.Step(kFrame);
}

// World 1000 with all ten floors bought at level 25 and no boss: the tornado at its largest,
// every floor timer at its shortest and the scroll at full speed.
void BM_CityTenFloorsFullFlow(benchmark::State& state) {
    engine::SingletonRegistry::ResetAll();
    // A fixed seed starts every run from the same random sequence, so that runs can be compared.
    engine::Random::Instance().Seed(5);
    engine::RegisterBuiltInComponents();
    city::RegisterCityComponents();
    // The rows go in before the managers' Init calls, so that they are there for whatever Init
    // looks up.
    CityTables();
    economy::UpgradeMgr::Instance().Init();
    economy::WorldMgr::Instance().Init();
    // The world and floor lookups are dereferenced directly, so this has to come after WorldMgr's
    // Init. Keys 1 to 10 are the floor ids of world 1000.
    for (int key = 1; key <= 10; ++key) economy::WorldMgr::Instance().GetWorldInfoFromID(1000)->GetFloor(key)->SetLevel(25);
    framework::ObjectPool::Instance().Init();
    city::ItemMgr::Instance().Init();
    city::WorldViewMgr::Instance().Init();
    engine::FrameLoop loop(engine::SceneManager::Instance().Active());
    // Warm-up: a few minutes of play fill the pool with every kind of prop.
    for (int i = 0; i < 60 * 180; ++i) CityFrame(loop);

    // Taken after the warm-up, so that scene_nodes_grown covers the measured frames alone.
    const size_t nodesBefore = SceneNodes();
    size_t frames = 0;
    size_t spawnerAllocations = 0;
    const size_t allocationsBefore = AllocationCount();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const size_t beforeManagers = AllocationCount();
        // CityFrame written out, so that an allocation reading fits between the managers and the
        // scene step. Keep the order the same as there, or the warm-up and the measured frames
        // differ.
        city::ItemMgr::Instance().Update(kFrame);
        city::WorldViewMgr::Instance().Update(kFrame);
        spawnerAllocations += AllocationCount() - beforeManagers;
        loop.Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    // Read before the counters are filled in, because storing them by name allocates too. This
    // total includes the spawner's share.
    const size_t allocations = AllocationCount() - allocationsBefore;
    // 1.5 seconds over 3000 frames would show as 0.5 ms; with no frames the counters show 0
    // instead of dividing by zero.
    state.counters["logic_ms_per_frame"] = frames ? 1000.0 * seconds / static_cast<double>(frames) : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["spawner_allocs_per_frame"] =
        frames ? static_cast<double>(spawnerAllocations) / static_cast<double>(frames) : 0;
    state.counters["scene_nodes"] = static_cast<double>(SceneNodes());
    // Both counts become doubles before the subtraction: going from 100 nodes to 90 gives -10,
    // where size_t would wrap around.
    state.counters["scene_nodes_grown"] = static_cast<double>(SceneNodes()) - static_cast<double>(nodesBefore);
    state.counters["move_speed"] = city::ItemMoveMgr::Instance().MoveSpeed;
    state.counters["props_listed"] = static_cast<double>(city::ItemMgr::Instance().itemMoves.size());
    engine::SingletonRegistry::ResetAll();
}
// The fixed count of 3000 frames is 50 seconds of play, which keeps the growth counters comparable
// between runs.
BENCHMARK(BM_CityTenFloorsFullFlow)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
