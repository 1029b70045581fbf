/*
 * Times the drawing of a busy city in a hidden window, once for each of three themes. All cases
 * share one GL context, while the game state is rebuilt from the loaded tables for every run. The
 * city is played for three minutes without drawing; after that the loop alternates one game step
 * with one rendered frame. A clock of its own times just the rendering, so render_ms_per_frame
 * leaves out the game step that the library's own time includes.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "camera/CameraMgr.h"
#include "camera/CameraRig.h"
#include "city/CityComponents.h"
#include "city/layout/ItemMgr.h"
#include "city/view/WorldViewMgr.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "framework/data/RefDataMgr.h"
#include "framework/pool/ObjectPool.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"

namespace {

// One size for the window, the reported screen and the render call; they have to agree for the
// camera and the picture to fit together.
constexpr int kCityWidth = 1080, kCityHeight = 1920;
constexpr float kCityFrame = 1.0f / 60.0f;

// Opens the context on the first call and hands the same one out afterwards. It is never deleted,
// so it lasts as long as the process, and it is returned even when opening failed: callers check
// IsOpen.
platform::GlContext* CityContext() {
    static platform::GlContext* context = [] {
        // Has to be set before the window is opened, when SDL picks its video driver. The last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto* c = new platform::GlContext();
        c->Open("city render bench", kCityWidth, kCityHeight, SDL_WINDOW_HIDDEN);
        return c;
    }();
    return context;
}

// One 1/60 s step of the game, used in the warm-up and in the measured loop alike, so both advance
// the city the same way.
void CityStep(engine::FrameLoop& loop) {
    city::ItemMgr::Instance().Update(kCityFrame);
    city::WorldViewMgr::Instance().Update(kCityFrame);
    loop.Step(kCityFrame);
}

// The game's own city content (TORNADO_ASSETS picks another copy of it) at full flow: a world of
// the theme given as the argument with ten floors at level 25, seen through the real camera rig
// at a phone's full 1080 x 1920, after three minutes of play filled the city.
void BM_RenderGameCityFullFlow(benchmark::State& state) {
    platform::GlContext* context = CityContext();
    if (!context->IsOpen()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    engine::SingletonRegistry::ResetAll();
    auto& system = engine::Services::Instance().QuietSystemService();
    // Set before the camera rig is created, so that code asking for the screen size during set-up
    // gets the size that is rendered.
    system.screenWidth = kCityWidth;
    system.screenHeight = kCityHeight;
    engine::Random::Instance().Seed(5);
    engine::RegisterBuiltInComponents();
    city::RegisterCityComponents();
    camera::RegisterCameraComponents();
    for (const char* table : {"floor", "product", "world"}) framework::RefDataMgr::Instance().LoadTable(table);
    // Argument 1 gives world 1001.
    const int world = 1000 + static_cast<int>(state.range(0));
    economy::UpgradeMgr::Instance().Init();
    economy::WorldMgr::Instance().Init();
    economy::WorldMgr::Instance().SetCurrentWorldID(world);
    for (int position = 1; position <= 10; ++position) {
        // Floor ids go on from one world to the next: position 3 is floor 3 in world 1000 and
        // floor 13 in world 1001.
        economy::WorldMgr::Instance().GetWorldInfoFromID(world)->GetFloor(position + 10 * (world - 1000))->SetLevel(25);
    }
    framework::ObjectPool::Instance().Init();
    camera::CreateCameraRig();
    city::ItemMgr::Instance().Init();
    city::WorldViewMgr::Instance().Init();
    camera::CameraMgr::Instance().Init();
    engine::FrameLoop loop(engine::SceneManager::Instance().Active());
    for (int i = 0; i < 60 * 180; ++i) CityStep(loop);

    platform::GlRenderer renderer;
    // Needs the GL context opened above. On failure the case is marked as failed and the loop
    // never starts.
    if (!renderer.Init()) {
        state.SkipWithError("the renderer's programs do not build");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        CityStep(loop);
        // The clock starts after the game step, so that its cost stays out of totalMs.
        const auto start = std::chrono::steady_clock::now();
        renderer.Render(engine::SceneManager::Instance().Active(), kCityWidth, kCityHeight);
        // GL calls may return before the drawing is done. Waiting here puts the finished frame
        // into the time, not just the handing over of commands.
        glFinish();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // These three are read once after the last frame and are not averaged. The time below is: 240
    // ms over 120 iterations shows as 2 ms.
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["instances"] = renderer.Stats().meshInstances;
    state.counters["meshes_drawn"] = renderer.Stats().meshesDrawn;
    state.counters["render_ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    engine::SingletonRegistry::ResetAll();
}
// The argument is the theme: 0 downtown (1000), 1 harbour (1001), 2 fun park (1002).
BENCHMARK(BM_RenderGameCityFullFlow)->ArgName("theme")->Arg(0)->Arg(1)->Arg(2)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
