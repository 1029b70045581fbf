#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// An SDL window with a current OpenGL 3.3 core context (24-bit depth, double buffered). SDL's video
// part is started by Open and stopped when the context goes.
class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False, with the reason logged, when SDL, the window or the context cannot be had.
    bool Open(const std::string& title, int width, int height, Uint32 windowFlags);
    bool IsOpen() const { return context_ != nullptr; }
    SDL_Window* Window() const { return window_; }
    void DrawableSize(int& width, int& height) const;
    void Swap() const { SDL_GL_SwapWindow(window_); }
    // Makes this context the one GL calls go to again (after another context was current).
    bool MakeCurrent() const { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }

private:
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
};

}  // namespace platform
