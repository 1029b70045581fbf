#pragma once

namespace ui {

// Makes the mini-game's windows (selection, in-game screen, result) and the stick's component
// known to the component registry, so their templates and the window manager can name them.
// Idempotent.
void RegisterMiniGameWindows();

}  // namespace ui
