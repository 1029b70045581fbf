/*
 * Registers the research window's type; callers need not include the window's header.
 */
#include "ui/research/ResearchRegistration.h"

#include "framework/ui/WindowRegistration.h"
#include "ui/research/UpgradeWindow.h"

namespace ui {

void RegisterResearchWindows() { framework::RegisterWindowType<UpgradeWindow>(); }

}  // namespace ui
