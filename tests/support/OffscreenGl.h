#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <utility>

namespace engine::test {

// A hidden window on the offscreen video driver with a GL 3.3 core context, one for each size,
// made at first use and never torn down: the driver keeps allocations past SDL_DestroyWindow that
// the leak checker would report, so the context stays reachable until the process ends.
struct OffscreenGl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string problem;  // why there is no context, when there is none

    static OffscreenGl& Shared(int width, int height) {
        // Never freed, so the windows stay reachable past the static destructors too.
        static auto* windows = new std::map<std::pair<int, int>, OffscreenGl>();
        const auto found = windows->find({width, height});
        if (found != windows->end()) return found->second;
        return windows->emplace(std::pair{width, height}, Open(width, height)).first->second;
    }

private:
    static OffscreenGl Open(int width, int height) {
        OffscreenGl gl;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            gl.problem = std::string("no SDL video: ") + SDL_GetError();
            return gl;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        gl.window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!gl.window) {
            gl.problem = std::string("no offscreen window: ") + SDL_GetError();
            return gl;
        }
        gl.context = SDL_GL_CreateContext(gl.window);
        if (!gl.context) gl.problem = std::string("no GL context: ") + SDL_GetError();
        return gl;
    }
};

}  // namespace engine::test
