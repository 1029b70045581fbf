#include "ui/spin/SpinRegistration.h"

namespace ui {

void RegisterSpinWindows() {}

}  // namespace ui
