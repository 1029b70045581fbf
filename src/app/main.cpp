#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopSystemInfo.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "camera/CameraMgr.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "framework/flow/Launch.h"
#include "game/GameWiring.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/UiRenderer.h"
#include "publisher/DesktopRating.h"
#include "publisher/OverlayAdverts.h"
#include "publisher/StoreSheetPurchases.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void InstallAdverts(const app::Options& options) {
    engine::Services& services = engine::Services::Instance();
    const app::AdvertChoice choice = app::ChooseAdverts(options);
    if (!choice.quiet) {
        services.SetAdverts(std::make_unique<publisher::OverlayAdverts>(choice.readiness));
        return;
    }
    // Its adverts are ready unless --ads none; there is no cool-down to wait out.
    engine::QuietAdverts& quiet = services.QuietAdvertService();
    quiet.rewardedReady = choice.readiness != publisher::AdReadiness::Never;
    quiet.interstitialReady = quiet.rewardedReady;
}

void InstallStore(const app::Options& options) {
    engine::Services::Instance().SetPurchases(
        std::make_unique<publisher::StoreSheetPurchases>(app::ChooseStoreAnswer(options)));
}

// Every run: the desktop has no store to rate in, so a request is only logged.
void InstallRating() { engine::Services::Instance().SetRating(std::make_unique<publisher::DesktopRating>()); }

// Every run of the game steps the physics world in the loop's fixed steps.
engine::FrameLoop MakeFrameLoop() {
    engine::FrameLoop loop(engine::SceneManager::Instance().Active());
    engine::PhysicsWorld::DriveFrom(loop);
    return loop;
}

int RunHeadless(const app::Options& options) {
    engine::FrameLoop loop = MakeFrameLoop();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) loop.Step(kHeadlessFrameTime);
    return 0;
}

app::ScriptHooks MakeScriptHooks(engine::FrameLoop& loop, app::DesktopSystemInfo& systemInfo, bool windowed) {
    app::ScriptHooks hooks;
    hooks.step = [&loop](float dt) { loop.Step(dt); };
    hooks.advanceClock = [&systemInfo](int64_t seconds) { systemInfo.AdvanceClock(seconds); };
    hooks.print = [](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    hooks.windowed = windowed;
    return hooks;
}

platform::WindowOptions MakeWindowOptions(const app::Options& options, app::DesktopSystemInfo& systemInfo) {
    platform::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.frames = options.frames;
    window.onScreenChange = [&systemInfo](int w, int h, int hz) { systemInfo.SetScreen(w, h, hz); };
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    window.onFocus = [&scene](bool focused) { scene.SendApplicationFocus(focused); };
    window.onPause = [&scene](bool paused) { scene.SendApplicationPause(paused); };
    // The user interface draws over the city; its GL objects are made on the first frame, once
    // the window's context exists.
    auto ui = std::make_shared<platform::UiRenderer>();
    // Amounts write "<sprite=0>" for the gold coin in front of the number.
    ui->MapInlineSprite(0, "UI", "coin_02");
    window.drawOverlay = [ui, &scene, ready = false](int w, int h) mutable {
        if (!ready) ready = ui->Init();
        if (ready) ui->Draw(scene, w, h);
    };
    return window;
}

int RunScript(const app::Options& options, std::vector<std::string> lines, app::DesktopSystemInfo& systemInfo) {
    engine::FrameLoop loop = MakeFrameLoop();
    app::ScriptDriver driver(std::move(lines), MakeScriptHooks(loop, systemInfo, !options.headless));
    if (options.headless) return driver.Run();
    // The window's own frame time is ignored: the script's frames are always 1/60 s, so a run in
    // a window matches the same run headless.
    driver.screenshot = [](const std::string& file) {
        return platform::SaveScreenshot(file) ? std::string() : "cannot save a screenshot to " + file;
    };
    platform::WindowOptions window = MakeWindowOptions(options, systemInfo);
    bool running = true;
    window.keepRunning = [&running] { return running; };
    const int windowStatus = platform::RunWindowed(window, [&](float) { running = driver.Tick(); });
    return driver.Finished() ? driver.ExitStatus() : windowStatus;
}

// The player's window, with sound and vibration when the machine has them.
int RunWindow(const app::Options& options, app::DesktopSystemInfo& systemInfo) {
    engine::Services& services = engine::Services::Instance();
    services.SetAudio(platform::CreateSdlAudio());
    services.SetHaptics(platform::CreateSdlHaptics());
    engine::FrameLoop loop = MakeFrameLoop();
    long frame = 0;
    bool screenshotFailed = false;
    const int status = platform::RunWindowed(MakeWindowOptions(options, systemInfo), [&](float dt) {
        loop.Step(dt);
        if (++frame == options.frames && !options.screenshotFile.empty()) {
            screenshotFailed = !platform::SaveScreenshot(options.screenshotFile);
        }
    });
    // The devices close before the window's SDL goes away; the quiet stand-ins take over.
    services.SetAudio(nullptr);
    services.SetHaptics(nullptr);
    return screenshotFailed ? 1 : status;
}

// Exit status of a copy that found its save folder held by another running copy.
constexpr int kSaveInUseStatus = 3;

// Two copies writing one save would each overwrite the other's progress, so the second never
// starts; a player who double-clicked twice gets told, in a box when a desktop is there.
int RefuseSecondCopy(const std::string& saveDir, const app::Options& options) {
    const std::string message = "Another copy of the game is running on the save folder " + saveDir +
                                ". Close it, then start the game again.";
    std::fprintf(stderr, "tornado: %s\n", message.c_str());
    if (!options.headless) platform::ShowErrorBox("Tornado", message);
    return kSaveInUseStatus;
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
    std::optional<std::vector<std::string>> script;
    if (!options.scriptFile.empty()) {
        script = app::ScriptDriver::ReadScript(options.scriptFile);
        if (!script) {
            std::fprintf(stderr, "tornado: cannot read the script %s\n", options.scriptFile.c_str());
            return 2;
        }
    }

    auto& log = engine::Log::Instance();
    log.AddSink(std::make_shared<engine::StderrLogSink>(engine::LogLevel::Warning));
    const std::string saveDir = options.saveDir.empty() ? app::DefaultSaveDir() : options.saveDir;
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    if (!store.Open(saveDir)) {
        if (store.Health().state == engine::SaveState::InUse) return RefuseSecondCopy(saveDir, options);
        std::fprintf(stderr, "tornado: cannot keep a saved game in %s; playing without saving\n", saveDir.c_str());
    } else if (store.IsReadOnly()) {
        std::fprintf(stderr, "tornado: the saved game in %s is read-only; playing it without saving\n",
                     saveDir.c_str());
    }
    log.AddSink(std::make_shared<engine::FileLogSink>(saveDir + "/tornado.log"));
    if (!options.assetDir.empty()) engine::Resources::Instance().SetRoot(options.assetDir);
    engine::Random::Instance().Seed(options.seed.value_or(SeedFromClock()));
    auto system = std::make_unique<app::DesktopSystemInfo>();
    app::DesktopSystemInfo& systemInfo = *system;
    engine::Services::Instance().SetSystem(std::move(system));
    InstallAdverts(options);
    InstallStore(options);
    InstallRating();
    // The game's start-up runs inside the frame loop from here: tables and managers first load
    // behind the loading screen on the first frames.
    // Before the camera initialises inside the frame loop: a desktop renders the scene at full size.
    camera::CameraMgr::Instance().SetSmallScreenScale(options.renderScale);
    game::InstallGamePlan();
    framework::Launch::Instance();

    int status = 0;
    if (script) {
        status = RunScript(options, std::move(*script), systemInfo);
    } else if (options.headless) {
        status = RunHeadless(options);
    } else {
        status = RunWindow(options, systemInfo);
    }
    engine::SceneManager::Instance().Active().SendApplicationQuit();
    engine::KeyValueStore::Instance().Close();
    // Tear the singletons down in reverse order of creation while everything they use still exists.
    engine::SingletonRegistry::ResetAll();
    return status;
}
