/*
 * Binds the two answer buttons and turns a tap into a click sound and a closing window. Yes also
 * goes through RateMgr to the platform's prompt before the window closes.
 */
#include "ui/rating/RateWindow.h"

#include "engine/ui/Button.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "ui/rating/RateMgr.h"

namespace ui {

void RateWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kYesPath, btnYes},
        {kNoPath, btnNo},
    });
}

// Hooked only while open, so a second tap on the closing window asks nothing more.
void RateWindow::InitMsg() {
    if (btnYes && yesListener == 0) yesListener = btnYes->AddListener([this] { OnYesClick(); });
    if (btnNo && noListener == 0) noListener = btnNo->AddListener([this] { OnNoClick(); });
}

void RateWindow::ClearMsg() {
    // An id of 0 stands for not hooked: InitMsg adds a listener only then, and a second ClearMsg
    // finds nothing to remove.
    if (btnYes && yesListener != 0) btnYes->RemoveListener(yesListener);
    if (btnNo && noListener != 0) btnNo->RemoveListener(noListener);
    yesListener = noListener = 0;
}

void RateWindow::OnYesClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    RateMgr::Instance().ShowRate();
    CloseWindow();
}

void RateWindow::OnNoClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    CloseWindow();
}

}  // namespace ui
