/*
 * Shows one floor in a recycled list cell and lets the player buy, upgrade or reset it. SetData
 * binds a floor, fills the controls and hooks the buttons and the bus; ClearData undoes this, and
 * the same cell can then take another floor. While bound, gold messages refresh price, colours and
 * guide finger. A purchase runs from OnUpgradeClick through the currency and the floor to
 * AfterPurchase, which redraws the row. A null floorInfo marks an unbound row, and curStep
 * remembers which stars were already shown.
 */
#include "ui/UpgradeItemView.h"

#include <string>

#include "economy/FloorInfo.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/data/RefFloor.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "ui/ResetFloorWindow.h"
#include "ui/UiText.h"

namespace ui {

using framework::SetVisible;

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

// Animations are assets of their own: a row without one still works.
void Restart(engine::Animator* animator) {
    // Replays the current state from time 0. Without a controller the animator is only enabled.
    if (!animator) return;
    animator->SetEnabled(true);
    if (animator->HasController()) animator->Play(animator->CurrentState(), 0);
}

double Gold() { return framework::CurrencyMgr::Instance().Gold(); }

// No current world counts as no boss, so a purchase is not held back for it.
bool WorldHasBoss() {
    const economy::WorldInfo* world = economy::CurrentWorld();
    return world && world->HasBoss();
}

}  // namespace

UpgradeItemView::UpgradeItemView(engine::Node& cell) : cell_(&cell), cellRef_(cell.Weak()) {
    // "imgStarBG/stars" is bound twice: as the image whose fill shows the progress within a step,
    // and as the node whose children are the stars. btnUnlockGray sits below btnUpgrade and
    // btnUpgradeGray below btnUnlock; FreshColor gives both the same visibility.
    framework::Util::BindControls(cell, {
        {"btnUpgrade", btnUpgrade},
        {"btnUpgrade/btngray", btnUnlockGray},
        {"btnUnlock/btngray", btnUpgradeGray},
        {"btnUnlock", btnUnlock},
        {"btnUnlocking", btnUnlocking},
        {"btnUnlock/txtMoney", txtUnlockMoney},
        {"btnUpgrade/txtMoney", txtUpCost},
        {"IconBG/imgIcon", imgIcon},
        {"IconBG/txtLevel", txtLevel},
        {"txtDesc", txtDesc},
        {"txtIncome", txtIncome},
        {"imgStarBG/stars", imgFill},
        {"imgStarBG/stars", startsTR},
        {"imgUnknow", imgUnknow},
        {"btnUpgrade/getCoin/getCoinFX", getCoinFX},
        {"btnReset", btnReset},
        {"IconBG/imgRank", imgRank},
        {"Finger_BG", Finger},
    });
    // Child order is star order: starList[0] is the star of step 1.
    if (startsTR) {
        for (size_t i = 0; i < startsTR->ChildCount(); ++i) starList.push_back(startsTR->Child(i));
    }
    if (imgUnknow) unknowRect = imgUnknow->GetComponent<engine::ui::RectTransform>();
    incomeAnim = framework::AnimatorOn(txtIncome);
    upgradeAnim = framework::AnimatorOn(btnUpgrade);
    unlockAnim = framework::AnimatorOn(btnUnlock);
}

// At teardown the cell may already be gone with its window; then only the bus is left to leave.
UpgradeItemView::~UpgradeItemView() {
    if (cellRef_.Get()) {
        ClearData();
    } else if (hooked_ && Send::Exists()) {
        Send::UnregisterAllOf(this);
    }
}

// --- binding ------------------------------------------------------------------------------

void UpgradeItemView::SetData(economy::FloorInfo* floor) {
    // Null only drops the floor; hiding the cell and leaving the bus is the work of ClearData.
    floorInfo = floor;
    if (!floorInfo) return;
    floorInfo->FreshData();
    Send::SendMsg(SendType::FreshPerIncome);
    // A slide still running for the previous floor would go on moving the cover and hide it at its
    // end, so it is stopped before the cover is put back.
    KillTweens();
    if (unknowRect) unknowRect->SetAnchoredPosition({0, 0});
    SetVisible(imgUnknow, floorInfo->state == economy::FloorState::Lock);
    // Must come before FreshInfo, because RefreshIncome skips an inactive cell and the old floor's
    // income would stay.
    cell_->SetActive(true);
    // Taken over before FreshInfo so that SetStar sees no rise for steps reached earlier. A cell
    // that showed step 1 and now gets a floor at step 3 would otherwise pay for star 3 on mere
    // scrolling.
    curStep = floorInfo->GetShowStep();
    FreshInfo(true);
    Hook();
    FreshColor();
    GuideClick();
}

void UpgradeItemView::ClearData() {
    floorInfo = nullptr;
    KillTweens();
    if (cell_) cell_->SetActive(false);
    Unhook();
}

// Rebinding a cell without ClearData calls this again; hooked_ keeps a tap from being handled
// twice. The buy and upgrade buttons share one handler, which decides by the floor's level.
void UpgradeItemView::Hook() {
    if (hooked_) return;
    hooked_ = true;
    if (btnUpgrade) listeners_[0] = btnUpgrade->AddListener([this] { OnUpgradeClick(); });
    if (btnUnlock) listeners_[1] = btnUnlock->AddListener([this] { OnUpgradeClick(); });
    if (btnReset) listeners_[2] = btnReset->AddListener([this] { OnResetClick(); });
    if (btnUnlocking) listeners_[3] = btnUnlocking->AddListener([this] { OnUnlockingClick(); });
    Send::RegisterMsg(SendType::FreshFloorState, Handler(this, &UpgradeItemView::OnFreshFloorState));
    Send::RegisterMsg(SendType::GoldChange, Handler(this, &UpgradeItemView::OnGoldChange));
}

void UpgradeItemView::Unhook() {
    if (!hooked_) return;
    hooked_ = false;
    // The order must match the listeners_ slots filled in Hook, or a button would be asked to
    // remove another one's listener. Slot value 0 means nothing was added.
    engine::ui::Button* buttons[4] = {btnUpgrade, btnUnlock, btnReset, btnUnlocking};
    for (int i = 0; i < 4; ++i) {
        if (buttons[i] && listeners_[i] != 0) buttons[i]->RemoveListener(listeners_[i]);
        listeners_[i] = 0;
    }
    if (Send::Exists()) {
        Send::UnregisterMsg(SendType::FreshFloorState, Handler(this, &UpgradeItemView::OnFreshFloorState));
        Send::UnregisterMsg(SendType::GoldChange, Handler(this, &UpgradeItemView::OnGoldChange));
    }
}

void UpgradeItemView::KillTweens() {
    if (tween) tween.Kill();
    tween = {};
}

// --- state --------------------------------------------------------------------------------

bool UpgradeItemView::IsBlocked() const { return floorInfo && floorInfo->Level() > 0 && !floorInfo->LiftBan(); }

// In this state the reset button stands in for the upgrade button.
bool UpgradeItemView::IsMaxWithPrestige() const {
    return floorInfo && floorInfo->IsLevelMax() && !floorInfo->IsPrestigeMax();
}

void UpgradeItemView::FreshInfo(bool RefreshBtn) {
    if (!floorInfo) return;
    floorInfo->RefreshData();
    const bool blocked = IsBlocked();
    // A blocked floor shows level 0, whatever level it really has, to match its "+0/s" income.
    framework::Util::SetText(txtLevel, kLevelKey, {blocked ? 0 : floorInfo->Level()});
    if (imgIcon) framework::Util::SetSprite(imgIcon, floorInfo->GetIcon(), "UI");
    framework::Util::SetText(txtDesc, floorInfo->Row().Desc);
    RefreshIncome();
    SetStar();
    if (imgFill) imgFill->SetFillAmount(floorInfo->GetStepProgress());
    FreshBtnUpgradeInfo();
    // At the maximum level FreshBtnUpgradeInfo returns before choosing the visible button, so the
    // choice is made here as well. With RefreshBtn false, btnReset keeps its last state.
    if (RefreshBtn) {
        SetVisible(btnReset, IsMaxWithPrestige());
        RefreshButtonsVisible();
    }
    // Prestige 2 shows the sprite "ranking2"; prestige 0 hides the badge.
    const int prestige = floorInfo->PrestigeLv();
    SetVisible(imgRank, prestige > 0);
    if (imgRank && prestige > 0) framework::Util::SetSprite(imgRank, std::string(kRankSprite) + std::to_string(prestige), "UI");
}

// Shows at most one of the three buttons: level 0 gives btnUnlock, a blocked level 3 btnUnlocking,
// an unblocked level 3 btnUpgrade unless it waits for prestige. Callers must have checked
// floorInfo, which is read here without a test.
void UpgradeItemView::RefreshButtonsVisible() {
    const bool blocked = IsBlocked();
    const int level = floorInfo->Level();
    SetVisible(btnUnlocking, blocked);
    SetVisible(btnUpgrade, !IsMaxWithPrestige() && level > 0 && !blocked);
    SetVisible(btnUnlock, level == 0);
}

void UpgradeItemView::RefreshIncome() {
    if (!floorInfo || !txtIncome || !cell_->ActiveSelf()) return;
    const std::string income =
        IsBlocked() ? std::string("+0/s") : "+" + framework::ToolMgr::ACNum(floorInfo->GetPerSecondIncome(), false, 3) + "/s";
    SetPlainText(txtIncome, income);
}

// Picks label, price and button by level: level 0 uses the unlock set, higher levels the upgrade
// set. The button takes taps when the price is at most the gold, so 100 gold is enough for a price
// of 100.
void UpgradeItemView::FreshBtnUpgradeInfo() {
    if (!floorInfo) return;
    if (floorInfo->IsLevelMax()) {
        framework::Util::SetText(txtUpCost, kMaxKey);
        if (btnUpgrade) btnUpgrade->interactable = false;
        return;
    }
    const bool unbought = floorInfo->Level() == 0;
    const double price = unbought ? floorInfo->GetUnlockCost() : floorInfo->GetUpgradeCost();
    engine::ui::Text* shown = unbought ? txtUnlockMoney : txtUpCost;
    engine::ui::Button* governed = unbought ? btnUnlock : btnUpgrade;
    // A floor given away (the first one) says so rather than asking for "0", without a coin.
    const bool free = price <= 0;
    if (free) {
        framework::Util::SetText(shown, kFreeKey);
    } else {
        SetPlainText(shown, framework::ToolMgr::ACNum(price, false, 3));
    }
    // Set both ways, since a recycled row may have hidden the coin for a free floor.
    if (shown) {
        if (engine::Node* coin = shown->node().Find(kPriceCoinPath)) SetVisible(coin, !free);
    }
    if (governed) governed->interactable = price <= Gold();
    RefreshButtonsVisible();
}

void UpgradeItemView::FreshColor() {
    if (!floorInfo) return;
    // A floor at its maximum level has nothing left to pay for and counts as affordable, so it is
    // not greyed.
    const bool affordable = floorInfo->IsLevelMax() ||
                            Gold() >= (floorInfo->Level() == 0 ? floorInfo->GetUnlockCost() : floorInfo->GetUpgradeCost());
    isLight = affordable;
    if (unlockAnim) {
        unlockAnim->SetEnabled(affordable);
        unlockAnim->SetBool("Scale", affordable);
    }
    SetVisible(btnUnlockGray, !affordable);
    SetVisible(btnUpgradeGray, !affordable);
}

// The finger appears on floor 1 only: at level 0 regardless of gold, at level 1 once the gold
// covers the upgrade, and from level 2 on no more.
void UpgradeItemView::GuideClick() {
    if (!floorInfo || !Finger) return;
    const int level = floorInfo->Level();
    const bool show = floorInfo->FloorID == 1 && (level == 0 || (level == 1 && Gold() >= floorInfo->GetUpgradeCost()));
    SetVisible(Finger, show);
}

// Pays only on a rise: with curStep 2 and a new step 3, PayStar(3) runs once and stars 0 to 2 are
// lit. An equal or lower step just updates the lights. Child 0 of a star is its lit picture.
void UpgradeItemView::SetStar() {
    if (!floorInfo) return;
    const int n = floorInfo->GetShowStep();
    if (n > curStep && n >= 1 && n <= static_cast<int>(starList.size())) PayStar(n);
    curStep = n;
    for (size_t i = 0; i < starList.size(); ++i) {
        engine::Node* star = starList[i];
        if (engine::Node* lit = star->Child(0)) SetVisible(lit, static_cast<int>(i) < curStep);
        if (auto* animator = star->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    }
}

// A star lit on screen: one diamond flies from it and, a moment later, the star itself flies to
// the mini-game's star count. The star is the player's once lit, so its flight does not depend on
// the row: it still arrives when the list is closed or scrolled within that moment.
void UpgradeItemView::PayStar(int star) {
    // Star numbers start at 1; SetStar has checked the range, so the index is valid.
    engine::Node* node = starList[static_cast<size_t>(star - 1)];
    if (auto* animator = node->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    const engine::Vec3 position = framework::UiFlyPoint(*node);
    framework::ToolMgr::Timer(kStarDelay, [position] { Send::SendMsg(SendType::TryAddStar, position); });
    Send::SendMsg(SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Diamond), position, 1);
    // The diamond is credited at once and does not wait for the flying coin to arrive.
    framework::CurrencyMgr::Instance().AddDiamond(1);
}

// --- actions ------------------------------------------------------------------------------

void UpgradeItemView::OnUnlockingClick() { framework::ZarvoMsgTipWindow::ShowTip(kBlockedTip); }

void UpgradeItemView::OnUpgradeClick() {
    if (!floorInfo) return;
    if (IsBlocked()) {
        framework::ZarvoMsgTipWindow::ShowTip(kBlockedTip);
        return;
    }
    framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
    // Kept in a local because messages sent while paying can clear floorInfo before the floor is
    // upgraded or unlocked.
    economy::FloorInfo* floor = floorInfo;
    if (floor->Level() > 0) {
        if (floor->IsLevelMax()) return;
        const double price = floor->GetUpgradeCost();
        // The button is disabled while the price exceeds the gold; a tap that still arrives (a
        // balance changed without its message) must not run the balance into debt.
        if (price > currency.Gold()) {
            FreshBtnUpgradeInfo();
            return;
        }
        currency.AddCash(-price);
        floor->Upgrade();
    } else {
        // IsBlocked is false at level 0, so an unbought floor needs its own boss check.
        if (WorldHasBoss()) {
            framework::ZarvoMsgTipWindow::ShowTip(kBlockedTip);
            return;
        }
        const double price = floor->GetUnlockCost();
        if (price > currency.Gold() || !floor->CanUnlock()) {
            FreshBtnUpgradeInfo();
            return;
        }
        currency.AddCash(-price);
        floor->OnUnlockFinish();
    }
    AfterPurchase();
}

void UpgradeItemView::AfterPurchase() {
    // The purchase's messages may have unbound this row (a world change, the list refreshed).
    if (!floorInfo) return;
    // curStep still holds the step from before the purchase, so FreshInfo pays the star if this
    // level completed one.
    if (getCoinFX) getCoinFX->Play();
    FreshInfo(true);
    Send::SendMsg(SendType::FreshPerIncome);
    SetVisible(Finger, false);
    Restart(incomeAnim);
    Restart(upgradeAnim);
    FreshColor();
}

void UpgradeItemView::OnResetClick() {
    if (!floorInfo) return;
    // The window is opened first so that there is an instance to receive the floor; if none
    // exists, the floor is not passed on.
    framework::WindowMgr::Instance().OpenWindow<ResetFloorWindow>();
    if (ResetFloorWindow* window = ResetFloorWindow::Instance()) window->SetFloor(floorInfo);
    framework::SoundMgr::Instance().PlaySound("click");
}

// --- bus ----------------------------------------------------------------------------------

void UpgradeItemView::OnFreshFloorState(const framework::MsgArgs& args) {
    // The message reaches every hooked row, so each one reacts only to its own floor's ID.
    if (!floorInfo || args.Int(0) != floorInfo->FloorID || !imgUnknow) return;
    if (tween) tween.Kill();
    // The completion callback captures the cover and not the row. The cover slides to x = -900 in
    // one second, keeping its z, and is then switched off.
    engine::Node* cover = imgUnknow;
    const engine::Vec3 to{unKnowPos.x, unKnowPos.y, cover->LocalPosition().z};
    tween = engine::tween::LocalMove(cover, to, kCoverSlideTime);
    tween.OnComplete([cover] { framework::Util::SetExpandActive(cover, false); });
}

// Gold affects only the price button, the colours and the finger, so the full FreshInfo is not
// needed. On an unbound row all three calls return at once.
void UpgradeItemView::OnGoldChange(const framework::MsgArgs& /*args*/) {
    FreshBtnUpgradeInfo();
    FreshColor();
    GuideClick();
}

}  // namespace ui
