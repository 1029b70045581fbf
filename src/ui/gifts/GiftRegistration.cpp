/*
 * Registers both gift window types with the framework, with one call for each type.
 */
#include "ui/gifts/GiftRegistration.h"

#include "framework/ui/WindowRegistration.h"
#include "ui/gifts/GoldItemWindow.h"
#include "ui/gifts/TipGiftWindow.h"

namespace ui {

void RegisterGiftWindows() {
    framework::RegisterWindowType<TipGiftWindow>();
    framework::RegisterWindowType<GoldItemWindow>();
}

}  // namespace ui
