#pragma once

namespace ui {

// Makes the rating prompt known to the component registry, so their templates and the window manager can name
// them. Idempotent.
void RegisterRatingWindows();

}  // namespace ui
