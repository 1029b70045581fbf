/*
 * Registers the spin window's type with the window framework.
 */
#include "ui/spin/SpinRegistration.h"

#include "framework/ui/WindowRegistration.h"
#include "ui/spin/SpinWindow.h"

namespace ui {

void RegisterSpinWindows() { framework::RegisterWindowType<SpinWindow>(); }

}  // namespace ui
