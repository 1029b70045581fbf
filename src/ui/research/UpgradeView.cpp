#include "ui/research/UpgradeView.h"

#include <memory>
#include <string>

#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/RefUpgrade.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "ui/research/ResearchIcons.h"

namespace ui {

using framework::SetVisible;

void UpgradeView::BindControls(engine::Node& cell) {
    if (bound_) return;
    bound_ = true;
    framework::Util::BindControls(cell, {
        {"BG/over", imgOver},
        {"BG/icon", imgIcon},
        {"BG/txtLv", txtLv},
        {"BG/txtName", txtName},
        {"BG/txtDesc", txtDesc},
        {"BG/fillBg/Mask/fill", imgFill},
        {"BG/fillBg/Text", txtFill},
        {"BG/Btns/btnUpgrade", btnUpgrade},
        {"BG/Btns/btnUpgrade/unactive", trBtnUnactive},
        {"BG/Btns/btnUpgrade/txtCount", txtCost},
        {"BG/Btns/btnAds", btnFree},
        {"BG/Btns/btnAds/txtCount", txtFreeCount},
        {"unactive", imgLock},
    });
}

void UpgradeView::SetData(engine::Node& cell, economy::UpgradeInfo* info, ResearchIcons* icons) {
    BindControls(cell);
    upgradeInfo = info;
    Hook();
    if (!upgradeInfo) return;
    if (upgradeInfo->Row().Index != curUpgradeID) {
        curUpgradeID = upgradeInfo->Row().Index;
        ShowResearch(icons);
    }
    Refresh();
}

// What stays the same while the row shows one research: its name, picture and description.
void UpgradeView::ShowResearch(ResearchIcons* icons) {
    const framework::RefUpgrade& row = upgradeInfo->Row();
    framework::Util::SetText(txtName, row.Name);
    if (icons) icons->Show(imgIcon, row.Icon);
    if (imgIcon) {
        imgIcon->color = row.Icon == kCycloneIcon ? framework::ToolMgr::HexToColor(blueColor) : engine::Color::White();
    }
    framework::Util::SetText(txtDesc, row.Desc, {upgradeInfo->GetProfitStr(1)});
}

void UpgradeView::Refresh() {
    if (!upgradeInfo) return;
    economy::UpgradeInfo& info = *upgradeInfo;
    const float progress = info.GetLvProgress();
    canUpgrade = info.CanUpgrade();
    framework::Util::SetText(txtLv, kLevelKey, {info.Lv()});

    isMax = progress >= 1 || info.IsMax();
    SetVisible(imgOver, isMax);
    SetVisible(btnUpgrade, !isMax);
    if (imgFill) imgFill->SetFillAmount(progress);

    const bool available = info.IsUnLock();
    if (txtFill) txtFill->text = available ? info.GetProfitStr(0) : std::string();

    if (txtCost) txtCost->text = framework::ToolMgr::ACNum(info.GetCost(), false, 3);
    SetVisible(trBtnUnactive, !canUpgrade);
    SetVisible(imgLock, !available);

    // Diamond research has no free level: its video button stays hidden.
    const bool common = info.Row().UpgradeType == economy::UpgradeType::Common;
    SetVisible(btnFree, common && info.CanFreeUpgradeCount());
    if (common) framework::Util::SetText(txtFreeCount, kFreeKey, {kFreeLevels});
}

void UpgradeView::ClearData() {
    Unhook();
    upgradeInfo = nullptr;
    canUpgrade = false;
}

void UpgradeView::OnUpgradeClick() {
    // The balance is asked again as well: a price the last refresh allowed may have gone up
    // since (another world's prices), and a level must never leave the balance negative.
    if (!upgradeInfo || !canUpgrade || !upgradeInfo->CanUpgrade()) return;
    upgradeInfo->Upgrade(false);
}

void UpgradeView::OnFreeClick() {
    if (!upgradeInfo) return;
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video may end after this row was scrolled away and bound to another research: the
    // level goes to the research that was tapped.
    const int index = upgradeInfo->Row().Index;
    monetisation::MyAdManager::ShowRewardAD(monetisation::AdType::UpgradeResearch, [index] { SuccessAD(index); });
}

void UpgradeView::SuccessAD(int researchIndex) {
    if (!economy::UpgradeMgr::Exists()) return;
    for (const auto& [type, list] : economy::UpgradeMgr::Instance().upgradeDic) {
        for (const std::unique_ptr<economy::UpgradeInfo>& info : list) {
            // A research that reached its maximum while the video ran gains nothing more.
            if (info->Row().Index == researchIndex && !info->IsMax()) info->Upgrade(true);
        }
    }
}

void UpgradeView::Hook() {
    if (btnUpgrade && upgradeListener_ == 0) upgradeListener_ = btnUpgrade->AddListener([this] { OnUpgradeClick(); });
    if (btnFree && freeListener_ == 0) freeListener_ = btnFree->AddListener([this] { OnFreeClick(); });
}

void UpgradeView::Unhook() {
    if (btnUpgrade && upgradeListener_ != 0) btnUpgrade->RemoveListener(upgradeListener_);
    if (btnFree && freeListener_ != 0) btnFree->RemoveListener(freeListener_);
    upgradeListener_ = freeListener_ = 0;
}

// The row's buttons go with the row's cell, maybe before it: their listeners need no removal.
void UpgradeView::OnDestroy() {
    upgradeListener_ = freeListener_ = 0;
    upgradeInfo = nullptr;
}

}  // namespace ui
