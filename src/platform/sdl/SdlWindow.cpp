#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlScreenshot.h"

namespace platform {

namespace {

constexpr int kMaxRefreshRate = 60;

engine::Vec2 WindowSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 DrawableSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 ToScreen(SDL_Window* window, int x, int y) {
    return WindowPointToScreen({static_cast<float>(x), static_cast<float>(y)}, WindowSize(window), DrawableSize(window));
}

// Touches come as shares of the window's width and height.
engine::Vec2 TouchToScreen(SDL_Window* window, float nx, float ny) {
    const engine::Vec2 size = WindowSize(window);
    return WindowPointToScreen({nx * size.x, ny * size.y}, size, DrawableSize(window));
}

void FeedKey(const WindowOptions& options, SDL_Keycode key, bool down) {
    auto& input = engine::Input::Instance();
    auto feed = [&](engine::Key k) {
        down ? input.KeyDown(k) : input.KeyUp(k);
        if (options.onKey) options.onKey(k, down);
    };
    switch (key) {
        case SDLK_ESCAPE: feed(engine::Key::Escape); break;
        case SDLK_AC_BACK: feed(engine::Key::Back); break;
        case SDLK_SPACE: feed(engine::Key::Space); break;
        case SDLK_RETURN: feed(engine::Key::Return); break;
        case SDLK_LEFT: feed(engine::Key::Left); break;
        case SDLK_RIGHT: feed(engine::Key::Right); break;
        case SDLK_UP: feed(engine::Key::Up); break;
        case SDLK_DOWN: feed(engine::Key::Down); break;
        default: break;
    }
}

void ReportScreen(SDL_Window* window, const WindowOptions& options, int refresh) {
    if (!options.onScreenChange) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    options.onScreenChange(w, h, refresh);
}

void FeedPointer(const WindowOptions& options, PointerAction action, engine::Vec2 screenPos) {
    auto& input = engine::Input::Instance();
    switch (action) {
        case PointerAction::Down: input.PointerDown(screenPos); break;
        case PointerAction::Move: input.PointerMove(screenPos); break;
        case PointerAction::Up: input.PointerUp(screenPos); break;
    }
    if (options.onPointer) options.onPointer(action, screenPos);
}

// Returns false when the player closed the window.
bool PumpEvents(SDL_Window* window, const WindowOptions& options, int refresh) {
    auto& input = engine::Input::Instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReportScreen(window, options, refresh);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && options.onFocus) options.onFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && options.onFocus) options.onFocus(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (options.onPause) options.onPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (options.onPause) options.onPause(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    FeedPointer(options, PointerAction::Down, ToScreen(window, e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    FeedPointer(options, PointerAction::Up, ToScreen(window, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    FeedPointer(options, PointerAction::Move, ToScreen(window, e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                input.SetTouchCount(SDL_GetNumTouchFingers(e.tfinger.touchId));
                FeedPointer(options, PointerAction::Down, TouchToScreen(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.SetTouchCount(std::max(0, SDL_GetNumTouchFingers(e.tfinger.touchId)));
                FeedPointer(options, PointerAction::Up, TouchToScreen(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                FeedPointer(options, PointerAction::Move, TouchToScreen(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) FeedKey(options, e.key.keysym.sym, true);
                break;
            case SDL_KEYUP: FeedKey(options, e.key.keysym.sym, false); break;
            default: break;
        }
    }
    return true;
}

// The window that is open now, so a screenshot can be asked for from anywhere in the frame.
class OpenWindow : public engine::Singleton<OpenWindow> {
public:
    GlContext* context = nullptr;
    GlRenderer* renderer = nullptr;
    const WindowOptions* options = nullptr;
};

void DrawFrame(const GlContext& context, GlRenderer& renderer, const WindowOptions& options) {
    int w = 0, h = 0;
    context.DrawableSize(w, h);
    renderer.Render(engine::SceneManager::Instance().Active(), w, h);
    if (options.drawOverlay) options.drawOverlay(w, h);
}

// The open window and what each displayed frame needs.
struct WindowRun {
    WindowRun(const WindowOptions& windowOptions, std::function<void(float)> frameStep)
        : options(windowOptions), frame(std::move(frameStep)) {}

    const WindowOptions& options;
    std::function<void(float)> frame;
    GlContext context;
    GlRenderer renderer;
    SDL_Window* window = nullptr;
    int refresh = kMaxRefreshRate;
    Uint64 last = 0;
};

// False, said on stderr, when no window can be had.
bool OpenRun(WindowRun& run) {
    const WindowOptions& options = run.options;
    if (!run.context.Open("Tornado City", options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)) {
        std::fprintf(stderr, "tornado: cannot open an OpenGL 3.3 window: %s\n", SDL_GetError());
        return false;
    }
    if (!run.renderer.Init()) std::fprintf(stderr, "tornado: the scene renderer is not available, drawing a blank frame\n");
    // Vsync paces the frames; the frame time below caps them at 60 where the display is faster.
    SDL_GL_SetSwapInterval(1);
    run.window = run.context.Window();
    SDL_DisplayMode mode{};
    run.refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(run.window), &mode) == 0 && mode.refresh_rate > 0
                      ? std::min(mode.refresh_rate, kMaxRefreshRate)
                      : kMaxRefreshRate;
    engine::Log::Info("window open, " + std::to_string(run.refresh) + " frames per second");
    ReportScreen(run.window, options, run.refresh);
    OpenWindow& open = OpenWindow::Instance();
    open.context = &run.context;
    open.renderer = &run.renderer;
    open.options = &options;
    run.last = SDL_GetPerformanceCounter();
    return true;
}

// One displayed frame; false once the window is to close.
bool ShowFrame(WindowRun& run) {
    if (!PumpEvents(run.window, run.options, run.refresh)) return false;
    if (run.options.keepRunning && !run.options.keepRunning()) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(now - run.last) / static_cast<float>(SDL_GetPerformanceFrequency());
    run.last = now;
    run.frame(dt);
    DrawFrame(run.context, run.renderer, run.options);
    run.context.Swap();
    return true;
}

#ifdef __EMSCRIPTEN__
// A page hands control back to the browser between frames, which calls it again on each of its
// animation frames. That unwinds the stack, so the window lives on the heap, for as long as the
// page is open.
int RunInBrowser(const WindowOptions& options, const std::function<void(float)>& frame) {
    auto* run = new WindowRun(options, frame);
    if (!OpenRun(*run)) {
        delete run;
        return 1;
    }
    // A hidden page gets no animation frames: one more frame takes in the events of leaving, so
    // that the save the page writes next holds them.
    auto hidden = [](int, const EmscriptenVisibilityChangeEvent* event, void* arg) -> EM_BOOL {
        if (event->hidden) ShowFrame(*static_cast<WindowRun*>(arg));
        return EM_FALSE;
    };
    emscripten_set_visibilitychange_callback(run, EM_FALSE, hidden);
    auto step = [](void* arg) {
        if (!ShowFrame(*static_cast<WindowRun*>(arg))) emscripten_cancel_main_loop();
    };
    emscripten_set_main_loop_arg(step, run, 0, 1);
    return 0;  // not reached: the call above unwinds to the browser
}
#endif

}  // namespace

int RunWindowed(const WindowOptions& options, const std::function<void(float)>& frame) {
#ifdef __EMSCRIPTEN__
    return RunInBrowser(options, frame);
#else
    WindowRun run(options, frame);
    if (!OpenRun(run)) return 1;
    const Uint64 ticksPerFrame = SDL_GetPerformanceFrequency() / static_cast<Uint64>(run.refresh);
    for (long n = 0; options.frames < 0 || n < options.frames; ++n) {
        if (!ShowFrame(run)) break;
        const Uint64 spent = SDL_GetPerformanceCounter() - run.last;
        if (spent < ticksPerFrame) {
            SDL_Delay(static_cast<Uint32>((ticksPerFrame - spent) * 1000 / SDL_GetPerformanceFrequency()));
        }
    }
    OpenWindow::Reset();
    return 0;
#endif
}

bool SaveScreenshot(const std::string& path) {
    if (!OpenWindow::Exists() || !OpenWindow::Instance().context) {
        engine::Log::Error("screenshot '" + path + "': no window is open");
        return false;
    }
    const OpenWindow& open = OpenWindow::Instance();
    // The shown frame is gone after the swap, so the frame is drawn again into the back buffer.
    DrawFrame(*open.context, *open.renderer, *open.options);
    glFinish();
    int w = 0, h = 0;
    open.context->DrawableSize(w, h);
    return WritePng(path, GlRenderer::ReadPixels(w, h), w, h);
}

engine::Vec2 WindowPointToScreen(engine::Vec2 point, engine::Vec2 windowSize, engine::Vec2 drawableSize) {
    // The screen size the game knows is the drawable's, so a point must be in its pixels too.
    const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
    // The engine's screen origin is the bottom-left corner.
    return {point.x * sx, (windowSize.y - point.y) * sy};
}

int LastFrameDrawCalls() {
    if (!OpenWindow::Exists() || !OpenWindow::Instance().renderer) return 0;
    return OpenWindow::Instance().renderer->DrawCalls();
}

}  // namespace platform
