/*
 * Shows the research window with its two tabs, common and epic, and the counter of remaining
 * rewarded videos. InitCtrl builds the tabs, which the other methods use without a null check, so
 * it has to run first. Opening fills both tabs; after that, bus messages drive the updates:
 * balance and research changes refresh the rows, video count changes refresh the counter. Closing
 * clears the rows.
 */
#include "ui/research/UpgradeWindow.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "monetisation/NotAdsMgr.h"

namespace ui {

using framework::Handler;
using framework::Send;
using framework::SendType;

void UpgradeWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kClosePath, btnClose},
        {kFreePath, textUpgradeTime},
    });
    // Both tabs share icons_, so a picture missing in both is still reported once.
    common = std::make_unique<UpgradePanelProxy>(FindCtrl(kCommonPath), FindCtrl<engine::ui::Button>(kCommonTabPath),
                                                 economy::UpgradeType::Common, this, &icons_);
    epic = std::make_unique<UpgradePanelProxy>(FindCtrl(kEpicPath), FindCtrl<engine::ui::Button>(kEpicTabPath),
                                               economy::UpgradeType::Epic, this, &icons_);
}

void UpgradeWindow::OnPreOpen() {
    for (UpgradePanelProxy* tab : {common.get(), epic.get()}) {
        // Both tabs are filled though only the one of upgradeType shows, so ChangeUpgradeType
        // merely has to switch visibility.
        tab->Show(upgradeType);
        tab->SetData();
    }
    // Shown already while the window grows in, not only once it is open.
    RefreshUpgradeTime();
}

void UpgradeWindow::OnOpen() {
    framework::SoundMgr::Instance().PlaySound("click");
    RefreshUpgradeTime();
}

// The rows stay while the window shrinks away and go once it is closed.
void UpgradeWindow::OnClose() {
    common->ClearData();
    epic->ClearData();
    BaseWindow::OnClose();
}

// The close listener lives exactly while the window is open, like its bus handlers. The day
// change resets the free videos, so the counter follows it too.
void UpgradeWindow::InitMsg() {
    if (btnClose && closeListener_ == 0) closeListener_ = btnClose->AddListener([this] { OnCloseClick(); });
    // A changed balance can turn a price button on or off, so both currencies refresh the rows.
    Send::RegisterMsg(SendType::GoldChange, Handler(this, &UpgradeWindow::OnRowsChange));
    Send::RegisterMsg(SendType::DiamondChange, Handler(this, &UpgradeWindow::OnRowsChange));
    Send::RegisterMsg(SendType::ResearchRefresh, Handler(this, &UpgradeWindow::OnRowsChange));
    Send::RegisterMsg(SendType::ADTimeChange, Handler(this, &UpgradeWindow::OnADTimeChange));
    Send::RegisterMsg(SendType::RewadPlusCountChange, Handler(this, &UpgradeWindow::OnADTimeChange));
}

void UpgradeWindow::ClearMsg() {
    if (btnClose && closeListener_ != 0) btnClose->RemoveListener(closeListener_);
    closeListener_ = 0;
    // These pairs must mirror InitMsg: a handler added there but not removed here would stay
    // registered with a pointer to this window after it closes.
    Send::UnregisterMsg(SendType::GoldChange, Handler(this, &UpgradeWindow::OnRowsChange));
    Send::UnregisterMsg(SendType::DiamondChange, Handler(this, &UpgradeWindow::OnRowsChange));
    Send::UnregisterMsg(SendType::ResearchRefresh, Handler(this, &UpgradeWindow::OnRowsChange));
    Send::UnregisterMsg(SendType::ADTimeChange, Handler(this, &UpgradeWindow::OnADTimeChange));
    Send::UnregisterMsg(SendType::RewadPlusCountChange, Handler(this, &UpgradeWindow::OnADTimeChange));
}

void UpgradeWindow::ChangeUpgradeType(economy::UpgradeType type) {
    upgradeType = type;
    common->Show(type);
    epic->Show(type);
}

void UpgradeWindow::RefreshUpgradeTime() {
    const monetisation::NotAdsMgr& ads = monetisation::NotAdsMgr::Instance();
    // With 2 videos left of a maximum of 5 this gives "2/5", which fills the format's argument.
    const std::string remain = std::to_string(ads.GetRemainRemoveADTime(monetisation::AdType::UpgradeResearch)) + "/" +
                               std::to_string(monetisation::NotAdsMgr::MaxRewardPlusCount);
    framework::Util::SetText(textUpgradeTime, monetisation::NotAdsMgr::RemainFormat_Ads, {remain});
}

void UpgradeWindow::RefreshRows() {
    // The hidden tab is refreshed too, because Show does not do it and would bring back outdated
    // prices. Only rows now bound are touched; one scrolled in later reads the current state when
    // it is bound.
    common->RefreshList();
    epic->RefreshList();
}

void UpgradeWindow::OnCloseClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    CloseWindow();
}

void UpgradeWindow::OnRowsChange(const framework::MsgArgs& /*args*/) { RefreshRows(); }

void UpgradeWindow::OnADTimeChange(const framework::MsgArgs& /*args*/) { RefreshUpgradeTime(); }

}  // namespace ui
