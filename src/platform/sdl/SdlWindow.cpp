#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "engine/Input.h"
#include "engine/Log.h"

namespace platform {

namespace {

constexpr int kMaxRefreshRate = 60;

engine::Vec2 ToScreen(SDL_Window* window, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // The engine's screen origin is the bottom-left corner.
    return {static_cast<float>(x), static_cast<float>(h - y)};
}

engine::Vec2 TouchToScreen(SDL_Window* window, float nx, float ny) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {nx * static_cast<float>(w), (1.0f - ny) * static_cast<float>(h)};
}

void FeedKey(SDL_Keycode key, bool down) {
    auto& input = engine::Input::Instance();
    auto feed = [&](engine::Key k) { down ? input.KeyDown(k) : input.KeyUp(k); };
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
                    input.PointerDown(ToScreen(window, e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.PointerUp(ToScreen(window, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(ToScreen(window, e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                input.SetTouchCount(SDL_GetNumTouchFingers(e.tfinger.touchId));
                input.PointerDown(TouchToScreen(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.SetTouchCount(std::max(0, SDL_GetNumTouchFingers(e.tfinger.touchId)));
                input.PointerUp(TouchToScreen(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION: input.PointerMove(TouchToScreen(window, e.tfinger.x, e.tfinger.y)); break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) FeedKey(e.key.keysym.sym, true);
                break;
            case SDL_KEYUP: FeedKey(e.key.keysym.sym, false); break;
            default: break;
        }
    }
    return true;
}

void DrawSky(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.53f, 0.78f, 0.96f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

int RunWindowed(const WindowOptions& options, const std::function<void(float)>& frame) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tornado: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Tornado City", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "tornado: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "tornado: cannot create an OpenGL 3.3 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Vsync paces the frames; the frame time below caps them at 60 where the display is faster.
    SDL_GL_SetSwapInterval(1);
    SDL_DisplayMode mode{};
    const int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0
                            ? std::min(mode.refresh_rate, kMaxRefreshRate)
                            : kMaxRefreshRate;
    const Uint64 ticksPerFrame = SDL_GetPerformanceFrequency() / static_cast<Uint64>(refresh);
    engine::Log::Info("window open, " + std::to_string(refresh) + " frames per second");
    ReportScreen(window, options, refresh);

    Uint64 last = SDL_GetPerformanceCounter();
    for (long n = 0; options.frames < 0 || n < options.frames; ++n) {
        if (!PumpEvents(window, options, refresh)) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        frame(dt);
        DrawSky(window);
        SDL_GL_SwapWindow(window);
        const Uint64 spent = SDL_GetPerformanceCounter() - now;
        if (spent < ticksPerFrame) {
            SDL_Delay(static_cast<Uint32>((ticksPerFrame - spent) * 1000 / SDL_GetPerformanceFrequency()));
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace platform
