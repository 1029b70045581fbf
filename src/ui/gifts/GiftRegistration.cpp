#include "ui/gifts/GiftRegistration.h"

namespace ui {

void RegisterGiftWindows() {}

}  // namespace ui
