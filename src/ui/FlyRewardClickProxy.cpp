/*
 * Turns a tap on the flying reward into a FlyRewardClick message, or returns false while a tips
 * window is open.
 */
#include "ui/FlyRewardClickProxy.h"

#include "framework/bus/Send.h"
#include "framework/ui/WindowEnums.h"
#include "framework/ui/WindowMgr.h"

namespace ui {

bool FlyRewardClickProxy::OnClick() {
    if (framework::WindowMgr::Instance().IsOpen(framework::WindowType::Tips)) return false;
    framework::Send::SendMsg(framework::SendType::FlyRewardClick);
    return true;
}

}  // namespace ui
