#pragma once

namespace framework {

// The layer a window is drawn in; each has its own canvas under UIRootTwoD.
enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };

// How a window appears and goes away.
enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };

// Whether a dimming mask is free for another window.
enum class UIMaskState { None = 0, Use = 1 };

}  // namespace framework
