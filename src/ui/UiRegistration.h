#pragma once

namespace ui {

// Makes the economy screens' windows and the recycling list known to the component registry, so
// their templates and the window manager can name them, and gives the camera the main window's
// answers. Idempotent.
void RegisterUiComponents();

}  // namespace ui
