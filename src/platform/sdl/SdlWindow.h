#pragma once

#include <functional>
#include <string>

#include "engine/Input.h"
#include "engine/math/Vec2.h"

namespace platform {

enum class PointerAction { Down, Move, Up };

struct WindowOptions {
    int width = 450;   // portrait, as on a phone
    int height = 800;
    long frames = -1;  // -1: until the window is closed
    // Told the drawable size in pixels and the frame rate at start and after every resize.
    std::function<void(int width, int height, int refreshRate)> onScreenChange;
    // The window lost or regained the player's focus; the app goes to or comes back from the background.
    std::function<void(bool focused)> onFocus;
    std::function<void(bool paused)> onPause;
    // Draws over the scene (the user interface) in drawable pixels, after the 3D pass and before
    // the frame is shown.
    std::function<void(int width, int height)> drawOverlay;
    // Told every pointer event and key the engine's input is fed, in the order they came, with
    // the position as fed (a recording of the session).
    std::function<void(PointerAction action, engine::Vec2 screenPos)> onPointer;
    std::function<void(engine::Key key, bool down)> onKey;
    // Asked before every frame; the window closes when it answers false (a script that ended).
    std::function<bool()> keepRunning;
};

// The desktop window: an OpenGL 3.3 core context, events turned into the engine's input, one
// engine frame per displayed frame (capped at the display's refresh rate, at most 60).
// Returns the process exit status. In a browser (a WebGL 2 context) the frames run from the
// page's animation frames and the call never returns: it unwinds the stack to the browser, so
// `options` and what `frame` uses must live elsewhere (on the heap).
int RunWindowed(const WindowOptions& options, const std::function<void(float)>& frame);

// Draws the current frame of the open window again (scene and overlay) and writes it as a PNG.
// False, logged, when no window is open or the file cannot be written.
bool SaveScreenshot(const std::string& path);

// A point of the window, in the window system's units from the top-left corner, as the engine's
// screen position: pixels of the drawable from the bottom-left corner, y up.
engine::Vec2 WindowPointToScreen(engine::Vec2 point, engine::Vec2 windowSize, engine::Vec2 drawableSize);

// Draw calls of the last frame the open window drew; 0 without a window.
int LastFrameDrawCalls();

}  // namespace platform
