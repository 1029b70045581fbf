#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopSystemInfo.h"
#include "app/Options.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Launch.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int RunHeadless(const app::Options& options) {
    engine::FrameLoop loop(engine::SceneManager::Instance().Active());
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) loop.Step(kHeadlessFrameTime);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tornado: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }

    auto& log = engine::Log::Instance();
    log.AddSink(std::make_shared<engine::StderrLogSink>(engine::LogLevel::Warning));
    const std::string saveDir = options.saveDir.empty() ? app::DefaultSaveDir() : options.saveDir;
    if (!engine::KeyValueStore::Instance().Open(saveDir)) {
        std::fprintf(stderr, "tornado: cannot keep a saved game in %s; playing without saving\n", saveDir.c_str());
    }
    log.AddSink(std::make_shared<engine::FileLogSink>(saveDir + "/tornado.log"));
    if (!options.assetDir.empty()) engine::Resources::Instance().SetRoot(options.assetDir);
    engine::Random::Instance().Seed(options.seed.value_or(SeedFromClock()));
    auto system = std::make_unique<app::DesktopSystemInfo>();
    app::DesktopSystemInfo& systemInfo = *system;
    engine::Services::Instance().SetSystem(std::move(system));
    // The game's start-up runs inside the frame loop from here: tables and managers first load
    // behind the loading screen on the first frames.
    framework::Launch::Instance();

    int status = 0;
    if (options.headless) {
        status = RunHeadless(options);
    } else {
        engine::FrameLoop loop(engine::SceneManager::Instance().Active());
        platform::WindowOptions window;
        window.frames = options.frames;
        window.onScreenChange = [&](int w, int h, int hz) { systemInfo.SetScreen(w, h, hz); };
        engine::Scene& scene = engine::SceneManager::Instance().Active();
        window.onFocus = [&](bool focused) { scene.SendApplicationFocus(focused); };
        window.onPause = [&](bool paused) { scene.SendApplicationPause(paused); };
        status = platform::RunWindowed(window, [&](float dt) { loop.Step(dt); });
    }
    engine::SceneManager::Instance().Active().SendApplicationQuit();
    engine::KeyValueStore::Instance().Close();
    // Tear the singletons down in reverse order of creation while everything they use still exists.
    engine::SingletonRegistry::ResetAll();
    return status;
}
