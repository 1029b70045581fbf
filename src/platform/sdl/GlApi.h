#pragma once

// The one place that picks the OpenGL headers: the desktop loads its GL 3.3 core functions
// through libepoxy; a browser's WebGL 2 is OpenGL ES 3.0, whose functions Emscripten links
// directly. The renderer keeps to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string_view>

namespace platform {

// The shading language line every program starts with; the shader texts are written for both.
#ifdef __EMSCRIPTEN__
inline constexpr std::string_view kGlslVersionLine = "#version 300 es";
inline constexpr bool kGlEs = true;
#else
inline constexpr std::string_view kGlslVersionLine = "#version 330 core";
inline constexpr bool kGlEs = false;
#endif

}  // namespace platform
