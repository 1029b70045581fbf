#pragma once

namespace ui {

// Makes the gift windows (TipGiftWindow, GoldItemWindow) known to the component registry, so
// their templates and the window manager can name them. Idempotent.
void RegisterGiftWindows();

}  // namespace ui
