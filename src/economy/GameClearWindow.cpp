/*
 * Binds the window's one button; a click closes the window first, then has WorldMgr enter the
 * reset world, and plays the click sound last.
 */
#include "economy/GameClearWindow.h"

#include "economy/WorldMgr.h"
#include "engine/ui/Button.h"
#include "framework/managers/SoundMgr.h"

namespace economy {

void GameClearWindow::InitCtrl() { btnHire = FindCtrl<engine::ui::Button>(kHirePath); }

void GameClearWindow::InitBtn() {
    if (btnHire) btnHire->AddListener([this] { OnHireClick(); });
}

void GameClearWindow::OnHireClick() {
    CloseWindow();
    WorldMgr::Instance().EnterResetWorld();
    framework::SoundMgr::Instance().PlaySound("Click");
}

}  // namespace economy
