/*
 * Opens an SDL window with an OpenGL context and takes both down again. Open works in stages
 * (video subsystem, attributes, window, context), and a failure after the first stage goes through
 * Close, which undoes just the stages that were reached. The destructor uses the same Close.
 */
#include "platform/sdl/GlContext.h"

#include "engine/Log.h"
#include "platform/sdl/GlApi.h"

namespace platform {

GlContext::~GlContext() { Close(); }

bool GlContext::Open(const std::string& title, int width, int height, Uint32 windowFlags) {
    // Opening twice first releases the earlier window and context, whose handles would otherwise
    // be overwritten.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("cannot start SDL: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // A browser's WebGL 2 is asked for as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | windowFlags);
    if (!window_) {
        engine::Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        engine::Log::Error(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        Close();
        return false;
    }
    return true;
}

void GlContext::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Runs in reverse order of creation. Clearing the members makes a second call do nothing, so the
// subsystem count drops once per successful start.
void GlContext::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    context_ = nullptr;
    window_ = nullptr;
    sdlStarted_ = false;
}

}  // namespace platform
