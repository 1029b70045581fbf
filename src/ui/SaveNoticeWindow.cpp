#include "ui/SaveNoticeWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"

namespace ui {

void SaveNoticeWindow::Show(const engine::SaveHealth& health) {
    framework::RegisterWindowType<SaveNoticeWindow>();
    SaveNoticeWindow* window = Instance();
    if (!window) return;  // the window manager has said why
    window->SetReason(health);
    framework::WindowMgr::Instance().OpenWindow<SaveNoticeWindow>();
}

void SaveNoticeWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kReasonPath, txtReason},
        {kOkPath, btnOk},
    });
}

// Hooked only while open, so a second tap on the closing window does nothing more.
void SaveNoticeWindow::InitMsg() {
    if (btnOk && okListener == 0) {
        okListener = btnOk->AddListener([this] {
            framework::SoundMgr::Instance().PlaySound("click");
            CloseWindow();
        });
    }
}

void SaveNoticeWindow::ClearMsg() {
    if (btnOk && okListener != 0) btnOk->RemoveListener(okListener);
    okListener = 0;
}

void SaveNoticeWindow::SetReason(const engine::SaveHealth& health) {
    switch (health.state) {
        case engine::SaveState::NoFile: framework::Util::SetText(txtReason, kNoFileKey); return;
        case engine::SaveState::ReadOnly: framework::Util::SetText(txtReason, kReadOnlyKey); return;
        // The system's own words: they name what a player can fix (a full disk, a locked file).
        default: framework::Util::SetText(txtReason, kFailingKey, {health.reason}); return;
    }
}

}  // namespace ui
