#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "engine/FrameLoop.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "framework/flow/Launch.h"
#include "game/GameWiring.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
// Ten minutes of play: the headless program's `--frames 36000`.
constexpr long kTenMinutes = 36000;
constexpr long kWarmUpFrames = 600;

// The first world with its first five floors bought at level 10 and no boss waiting, written to
// a fresh save folder, so that every run starts from the same file.
std::string FreshFiveFloorSave() {
    const fs::path dir = fs::temp_directory_path() / "tornado-headless-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    store.Open(dir.string());
    for (int floor = 1; floor <= 5; ++floor) {
        const std::string key = "World_1000Floor_" + std::to_string(floor);
        store.SetInt(key + "Level", 10);
        store.SetInt(key + "LiftBan", 1);
    }
    store.SetInt("World_1000_HasBoss", 0);
    store.CommitFrame();
    store.Close();
    return dir.string();
}

// The whole game as the headless program runs it: the save opened, the generator seeded, the
// plan installed, and the frame loop stepping fixed 60 Hz frames.
class HeadlessGame {
public:
    HeadlessGame() {
        engine::SingletonRegistry::ResetAll();
        const std::string dir = FreshFiveFloorSave();
        engine::KeyValueStore::Instance().Open(dir);
        engine::Random::Instance().Seed(1);
        game::InstallGamePlan();
        framework::Launch::Instance();
        loop_.emplace(engine::SceneManager::Instance().Active());
        engine::PhysicsWorld::DriveFrom(*loop_);
    }
    ~HeadlessGame() {
        engine::SceneManager::Instance().Active().SendApplicationQuit();
        engine::KeyValueStore::Instance().Close();
        engine::SingletonRegistry::ResetAll();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Play(long frames) {
        for (long i = 0; i < frames; ++i) loop_->Step(kFrame);
    }

private:
    std::optional<engine::FrameLoop> loop_;
};

// Ten minutes of play from the start-up on, start-up included. `x_real_time` is game seconds
// per wall second: how many times faster than real time the game plays without a window.
void BM_HeadlessTenMinutesFiveFloors(benchmark::State& state) {
    size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            HeadlessGame game;
            state.ResumeTiming();
            const size_t before = AllocationCount();
            game.Play(kTenMinutes);
            allocations += AllocationCount() - before;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double gameSeconds = static_cast<double>(kTenMinutes) * kFrame;
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(kTenMinutes * state.iterations());
}
BENCHMARK(BM_HeadlessTenMinutesFiveFloors)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One frame of settled play, once the loading screen is over and the city is full.
void BM_HeadlessSettledFrameFiveFloors(benchmark::State& state) {
    HeadlessGame game;
    game.Play(kWarmUpFrames);
    const size_t before = AllocationCount();
    for (auto _ : state) game.Play(1);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessSettledFrameFiveFloors)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

