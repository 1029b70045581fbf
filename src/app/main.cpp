#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopSystemInfo.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "app/SessionRecorder.h"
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
    hooks.step = [&loop, &systemInfo](float dt) {
        loop.Step(dt);
        systemInfo.FrameStepped();
    };
    hooks.advanceClock = [&systemInfo](int64_t seconds) { systemInfo.AdvanceClock(seconds); };
    hooks.setClock = [&systemInfo](int64_t utcSeconds) { systemInfo.SetClock(utcSeconds); };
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

// One line of standard input, without its line end; nullopt at its end.
std::optional<std::string> ReadInputLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
}

int RunScript(const app::Options& options, std::vector<std::string> lines, app::DesktopSystemInfo& systemInfo) {
    engine::FrameLoop loop = MakeFrameLoop();
    app::ScriptHooks hooks = MakeScriptHooks(loop, systemInfo, !options.headless);
    // "--script -": a program plays through standard input, each line answered at once.
    auto owned = options.scriptFile == "-" ? std::make_unique<app::ScriptDriver>(ReadInputLine, std::move(hooks))
                                           : std::make_unique<app::ScriptDriver>(std::move(lines), std::move(hooks));
    app::ScriptDriver& driver = *owned;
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

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string UtcText(int64_t utcSeconds) {
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    std::tm parts{};
    char text[32] = "?";
    if (gmtime_r(&time, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

// The recording's first lines, once the window knows its drawable size: how to replay it, and
// the clock it starts from, which from here moves with the frames.
void BeginRecording(app::SessionRecorder& recorder, const app::Options& options, uint64_t seed, int width, int height,
                    app::DesktopSystemInfo& systemInfo) {
    const int64_t now = systemInfo.UtcNowSeconds();
    recorder.Comment("Tornado City: a session recorded " + UtcText(now) + " on a " + std::to_string(width) + "x" +
                     std::to_string(height) + " screen.\nReplay it headless, in the same time zone, on a copy of the " +
                     "save folder as it was before (kept in " + options.recordFile + ".save):\n  " +
                     app::ReplayCommand(options, seed, width, height));
    systemInfo.SetClock(now);
    recorder.ClockSet(now);
}

// The save as the recorded session starts, beside the recording (FILE.save/save.db), so that the
// session can be replayed from it anywhere.
void KeepStartingSave(const std::string& recordFile, engine::KeyValueStore& store) {
    const std::filesystem::path folder = recordFile + ".save";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::remove(folder / "save.db", error);
    if (!store.IsOpen() || !store.ExecuteNow("VACUUM INTO ?1", {(folder / "save.db").string()}))
        std::fprintf(stderr, "tornado: the save as the session starts could not be kept in %s\n", folder.c_str());
}

// The window tells the recorder every input it feeds the game, as it feeds it.
void RecordInto(app::SessionRecorder& recorder, platform::WindowOptions& window, const app::Options& options,
                uint64_t seed, app::DesktopSystemInfo& systemInfo) {
    window.onScreenChange = [&recorder, &options, seed, &systemInfo, started = false](int w, int h, int hz) mutable {
        if (!started) BeginRecording(recorder, options, seed, w, h, systemInfo);
        started = true;
        recorder.ScreenChanged(w, h);
        systemInfo.SetScreen(w, h, hz);
    };
    window.onPointer = [&recorder](platform::PointerAction action, engine::Vec2 at) {
        if (action == platform::PointerAction::Down) recorder.PointerDown(at);
        if (action == platform::PointerAction::Move) recorder.PointerMove(at);
        if (action == platform::PointerAction::Up) recorder.PointerUp(at);
    };
    window.onKey = [&recorder](engine::Key key, bool down) { recorder.Key(key, down); };
    window.onFocus = [&recorder, &systemInfo, focus = window.onFocus](bool focused) {
        // The time away that the frames did not cover moves the clock, as it would on a phone.
        systemInfo.AdvanceClock(recorder.Focus(focused, SteadySeconds()));
        focus(focused);
    };
}

// The player's window, with sound and vibration when the machine has them. With a recorder,
// every displayed frame steps the game by exactly 1/60 s, as the replay does.
int RunWindow(const app::Options& options, app::DesktopSystemInfo& systemInfo, app::SessionRecorder* recorder,
              uint64_t seed) {
    engine::Services& services = engine::Services::Instance();
    services.SetAudio(platform::CreateSdlAudio());
    services.SetHaptics(platform::CreateSdlHaptics());
    engine::FrameLoop loop = MakeFrameLoop();
    long frame = 0;
    bool screenshotFailed = false;
    platform::WindowOptions window = MakeWindowOptions(options, systemInfo);
    if (recorder) RecordInto(*recorder, window, options, seed, systemInfo);
    const int status = platform::RunWindowed(window, [&](float dt) {
        loop.Step(recorder ? kHeadlessFrameTime : dt);
        if (recorder) {
            systemInfo.FrameStepped();
            recorder->FrameStepped();
        }
        if (++frame == options.frames && !options.screenshotFile.empty()) {
            screenshotFailed = !platform::SaveScreenshot(options.screenshotFile);
        }
    });
    if (recorder) recorder->Finish();
    // The devices close before the window's SDL goes away; the quiet stand-ins take over.
    services.SetAudio(nullptr);
    services.SetHaptics(nullptr);
    return screenshotFailed ? 1 : status;
}

#ifdef __EMSCRIPTEN__
// The player's page: the browser runs its frames from its animation frames once this has handed
// control back to it, which unwinds the stack, so what the frames use lives on the heap for as
// long as the page is open. Never returns.
int RunPage(const app::Options& options, app::DesktopSystemInfo& systemInfo) {
    engine::Services& services = engine::Services::Instance();
    services.SetAudio(platform::CreateSdlAudio());
    services.SetHaptics(platform::CreateSdlHaptics());
    struct Page {
        engine::FrameLoop loop;
        platform::WindowOptions window;
    };
    auto* page = new Page{MakeFrameLoop(), MakeWindowOptions(options, systemInfo)};
    return platform::RunWindowed(page->window, [page](float dt) { page->loop.Step(dt); });
}
#endif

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
    if (options.scriptFile == "-") {
        script.emplace();
    } else if (!options.scriptFile.empty()) {
        script = app::ScriptDriver::ReadScript(options.scriptFile);
        if (!script) {
            std::fprintf(stderr, "tornado: cannot read the script %s\n", options.scriptFile.c_str());
            return 2;
        }
    }

    std::ofstream recordFile;
    if (!options.recordFile.empty()) {
        recordFile.open(options.recordFile, std::ios::trunc);
        if (!recordFile) {
            std::fprintf(stderr, "tornado: cannot write the recording %s\n", options.recordFile.c_str());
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
    if (recordFile.is_open()) KeepStartingSave(options.recordFile, store);
    if (!options.assetDir.empty()) engine::Resources::Instance().SetRoot(options.assetDir);
    const uint64_t seed = options.seed.value_or(SeedFromClock());
    engine::Random::Instance().Seed(seed);
    auto system = std::make_unique<app::DesktopSystemInfo>();
    app::DesktopSystemInfo& systemInfo = *system;
    // A headless run lays out for the screen --window names, so a session recorded in a window of
    // any size replays on the same pixels.
    if (options.headless) systemInfo.SetScreen(options.windowWidth, options.windowHeight, systemInfo.RefreshRate());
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

#ifdef __EMSCRIPTEN__
    if (!script && !options.headless) return RunPage(options, systemInfo);
#endif
    int status = 0;
    if (script) {
        status = RunScript(options, std::move(*script), systemInfo);
    } else if (options.headless) {
        status = RunHeadless(options);
    } else {
        std::optional<app::SessionRecorder> recorder;
        if (recordFile.is_open()) recorder.emplace(recordFile, options.windowWidth, options.windowHeight);
        status = RunWindow(options, systemInfo, recorder ? &*recorder : nullptr, seed);
    }
    engine::SceneManager::Instance().Active().SendApplicationQuit();
    engine::KeyValueStore::Instance().Close();
    // Tear the singletons down in reverse order of creation while everything they use still exists.
    engine::SingletonRegistry::ResetAll();
    return status;
}
