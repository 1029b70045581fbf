#include "ui/research/ResearchRegistration.h"

namespace ui {

void RegisterResearchWindows() {}

}  // namespace ui
