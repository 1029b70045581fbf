#pragma once

namespace ui {

// Makes the research window and its rows known to the component registry, so their templates and the window manager can name
// them. Idempotent.
void RegisterResearchWindows();

}  // namespace ui
