/*
 * Registers the stick's component and the three window types of the mini-game in one call; a
 * further window of the mini-game gets its line here.
 */
#include "ui/minigame/MiniGameRegistration.h"

#include "framework/ui/WindowRegistration.h"
#include "ui/minigame/JoystickProxy.h"
#include "ui/minigame/OverWindow.h"
#include "ui/minigame/TornadoGameWindow.h"
#include "ui/minigame/TornadoWindow.h"

namespace ui {

void RegisterMiniGameWindows() {
    JoystickProxy::Register();
    framework::RegisterWindowType<TornadoGameWindow>();
    framework::RegisterWindowType<TornadoWindow>();
    framework::RegisterWindowType<OverWindow>();
}

}  // namespace ui
