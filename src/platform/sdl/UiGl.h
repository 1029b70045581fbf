#pragma once

#include <SDL.h>

namespace platform {

// GPU objects die with their context; deleting them with none current would call into nothing,
// so the UI's clean-up only forgets them then.
inline bool HasCurrentGlContext() { return SDL_GL_GetCurrentContext() != nullptr; }

}  // namespace platform
