#pragma once

namespace ui {

// Makes the spin wheel's window known to the component registry, so their templates and the window manager can name
// them. Idempotent.
void RegisterSpinWindows();

}  // namespace ui
