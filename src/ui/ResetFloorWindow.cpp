#include "ui/ResetFloorWindow.h"

#include <cmath>
#include <string>

#include "monetisation/MyAdManager.h"
#include "economy/FloorInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/data/RefFloor.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "ui/UiText.h"

namespace ui {

void ResetFloorWindow::InitCtrl() {
    txtCurStage = FindCtrl<engine::ui::Text>("Root/BG/txtCurStage");
    txtNextStage = FindCtrl<engine::ui::Text>("Root/BG/BG/txtNextStage");
    txtProfit = FindCtrl<engine::ui::Text>("Root/BG/BG/txtProfit");
    imgIcon = FindCtrl<engine::ui::Image>("Root/BG/BG/imgIcon");
    btnClose = FindCtrl<engine::ui::Button>("Root/BG/btnClose");
    btnReset = FindCtrl<engine::ui::Button>("Root/BG/btnReset");
}

// Hooked once when the window is loaded, so opening it again never adds a second listener.
void ResetFloorWindow::InitBtn() {
    if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
    if (btnReset) btnReset->AddListener([this] { OnResetClick(); });
}

// A window reopened for another floor never shows the previous floor's offer.
void ResetFloorWindow::OnPreOpen() { floorInfo = nullptr; }

void ResetFloorWindow::SetFloor(economy::FloorInfo* floor) {
    floorInfo = floor;
    Refresh();
}

std::string ResetFloorWindow::ProfitText(int n) {
    const double gain = std::pow(economy::FloorInfo::PRESTIGE_MUL, n) - 1;
    if (gain < 10) return std::to_string(static_cast<long long>(std::llround(gain * 100))) + "%";
    return framework::ToolMgr::ACNum(gain * 100, false, 3) + "%";
}

void ResetFloorWindow::Refresh() {
    if (!floorInfo) return;
    const int done = floorInfo->PrestigeLv();
    framework::Util::SetText(txtCurStage, kCurStageKey, {StageOf(done)});
    // A floor without a prestige left is never offered one; its button stays dead.
    const bool offer = !floorInfo->IsPrestigeMax();
    if (btnReset) btnReset->interactable = offer;
    if (offer) {
        ShowOffer(done + 1);
    } else {
        ShowLastStage(done);
    }
}

void ResetFloorWindow::ShowOffer(int prestige) {
    if (imgIcon) framework::Util::SetSprite(imgIcon, "ranking" + std::to_string(prestige), "UI");
    framework::Util::SetText(txtNextStage, kNextStageKey, {StageOf(prestige)});
    SetPlainText(txtProfit, ProfitText(prestige));
}

// No stage beyond the last and no gain: the badge is the one the floor already wears.
void ResetFloorWindow::ShowLastStage(int prestiges) {
    if (imgIcon && prestiges > 0) framework::Util::SetSprite(imgIcon, "ranking" + std::to_string(prestiges), "UI");
    framework::Util::SetText(txtNextStage, kNoNextStageKey);
    SetPlainText(txtProfit, "");
}

void ResetFloorWindow::OnCloseClick() {
    CloseWindow();
    framework::SoundMgr::Instance().PlaySound("click");
}

void ResetFloorWindow::OnResetClick() {
    if (!floorInfo) return;
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video may end after the window was closed or bound to another floor: the reward goes
    // to the floor the player asked for, and only while that offer is still valid.
    economy::FloorInfo* floor = floorInfo;
    monetisation::MyAdManager::ShowRewardAD(kAdType, [this, floor] {
        floorInfo = floor;
        SuccessAD();
    });
}

void ResetFloorWindow::SuccessAD() {
    if (!floorInfo || !floorInfo->IsLevelMax() || floorInfo->IsPrestigeMax()) return;
    economy::FloorInfo* floor = floorInfo;
    floor->PrestigeUpgrade();
    framework::Send::SendMsg(framework::SendType::FreshUpgradeInfo, floor->Row().Index - 1);
    CloseWindow();
    framework::SoundMgr::Instance().PlaySound("UP");
}

}  // namespace ui
