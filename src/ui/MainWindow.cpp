/*
 * Runs the main screen by tying its nodes and panel helpers to world, fight and reward state.
 * InitCtrl binds the nodes and builds a helper for each panel found, so it has to come before the
 * opening code, which brings buttons and panels in line with the current world. From then on,
 * clicks, bus messages and the frame update drive the changes, mostly through small refresh
 * methods that read the state afresh. The bottom area switches between floor list and strengthen
 * panel, and the tip and icon are refreshed after each switch. IsShowFly links the reward timer to
 * the bus: it stops the count while a reward is out, and a hide message releases it.
 */
#include "ui/MainWindow.h"

#include <algorithm>
#include <utility>

#include "camera/CameraMgr.h"
#include "camera/EffectStarters.h"
#include "combat/fight/TornadoFightInfo.h"
#include "combat/fight/TornadoFightMgr.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/GuideMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "ui/FlyRewardWindow.h"
#include "ui/NewSceneWindow.h"

namespace ui {

using framework::SetVisible;

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;
using framework::Util;

// Some controls are bound as components and others as nodes; this gives both the same form for
// SetVisible, with null for an unbound component.
engine::Node* NodeOf(engine::Component* component) { return component ? &component->node() : nullptr; }

// Exists() is tested first so that Instance() is not called while there is no fight manager; the
// answer is then false.
bool FightTornadoADActive() { return combat::TornadoFightMgr::Exists() && combat::TornadoFightMgr::Instance().FightTornadoAD; }

bool FightTornadoCanUpgrade() {
    if (!combat::TornadoFightMgr::Exists()) return false;
    // There may be a manager but no current info, and that counts as not upgradable.
    const combat::TornadoFightInfo* info = combat::TornadoFightMgr::Instance().GetCurInfo();
    return info && info->CanUpgradeFight();
}

}  // namespace

MainWindow::~MainWindow() = default;

// --- controls -----------------------------------------------------------------------------

void MainWindow::InitCtrl() {
    // The two tornado buttons are bound twice: the outer node is shown or hidden as a whole, while
    // the button nested under outline/BG takes the click.
    Util::BindControls(node(), {
        {"Root/RightPanel/btnSpin", btnSpin},
        {"Root/UpgradePanel/Btn_tornadoGame", tornadoGameUI},
        {"Root/RightPanel/Btn_experiment", btnResearch},
        {"Root/UpgradePanel/CoinCount", coinCount},
        {"Root/Bottom", bottom},
        {"Root/Finger", fingerGo},
        {"Root/Finger_Drag", fingerDragGo},
        {"Root/Finger_BG", clickGo},
        {"Root/btnRight", btnRight},
        {"Root/btnLeft", btnLeft},
        {"Root/LeftPanel/BtnShop", btnShop},
        {"Root/UpgradePanel/Btn_ADTornado", btnFightTornadoGo},
        {"Root/UpgradePanel/Btn_ADTornado/Btn_tornadoButton/outline/BG", btnFightTornado},
        {"Root/UpgradePanel/Btn_TornadoUpgrade/Btn_tornadoButton/outline/BG", btnUpgradeTornado},
        {"Root/UpgradePanel/Btn_TornadoUpgrade/Btn_tornadoButton/outline/BG/Image", imgUpgradeTornado},
        {"Root/UpgradePanel/Btn_TornadoUpgrade", btnUpgradeTornadoGo},
        {"Root/TapFX", tapFX},
        {"Root/UpgradePanel/Btn_TornadoUpgrade/Tip", btnFightTip},
        {"Root/UpgradePanel", upgradePanelGo},
        {kStrengthenPath, strengthenPanelGo},
        {"Root/LeftPanel/TimeProgress", timePanelGo},
        {"Root/FlyReward", flyRewardGo},
        {"Root/LeftPanel/Tip", tipPanelGo},
    });
    // The hint's animation is an asset of its own; the hint works without it.
    if (btnUpgradeTornadoGo) fightTipAni = btnUpgradeTornadoGo->GetComponent<engine::Animator>();

    // These need the nodes bound above. A helper is built only if its node was found, so the
    // pointers may stay null, and the code that uses them tests them first.
    if (upgradePanelGo) upgradePanel = std::make_unique<UpgradePanel>(*upgradePanelGo, this);
    if (strengthenPanelGo) strengthenPanel = std::make_unique<combat::StrengthenPanel>(*strengthenPanelGo);
    if (timePanelGo) timePanelProxy = std::make_unique<TimePanelProxy>(*timePanelGo);
    if (flyRewardGo) flyRewardProxy = std::make_unique<FlyRewardProxy>(*flyRewardGo);
    if (tornadoGameUI) tornadoGame = std::make_unique<TornadoGameUI>(*tornadoGameUI);
    if (tipPanelGo) tipPanelProxy = std::make_unique<TipPanelProxy>(*tipPanelGo);
}

void MainWindow::InitBtn() {
    // Hooked once, when the window is loaded, so repeated opens never add listeners.
    if (btnSpin) btnSpin->AddListener([this] { OnSpinClick(); });
    if (btnResearch) btnResearch->AddListener([this] { OnResearchClick(); });
    if (btnShop) btnShop->AddListener([this] { OnShopClick(); });
    if (btnRight) btnRight->AddListener([this] { OnRightClick(); });
    if (btnLeft) btnLeft->AddListener([this] { OnLeftClick(); });
    if (btnUpgradeTornado) btnUpgradeTornado->AddListener([this] { OnUpgradeTornadoClick(); });
    if (btnFightTornado) btnFightTornado->AddListener([this] { OnFightTornadoClick(); });
}

// --- open and close -----------------------------------------------------------------------

void MainWindow::OnPreOpen() {
    // Arrows and fight buttons are worked out again at each open, because the world may have
    // changed while the window was closed.
    RefreshWorldBtn();
    RefreshFightBtn();
    if (tornadoGame) tornadoGame->OnOpen();
    if (upgradePanel) upgradePanel->OnOpen(bottom);
    if (strengthenPanel) strengthenPanel->OnOpen();
    if (timePanelProxy) timePanelProxy->SetData();
    if (flyRewardProxy) {
        flyRewardProxy->OnOpen();
        // The reward offered at the open holds the count back like one the count sent.
        IsShowFly = flyRewardProxy->IsShow();
    }
    if (tipPanelProxy) tipPanelProxy->SetData();
    SetVisible(tapFX, false);
    const economy::WorldInfo* world = economy::CurrentWorld();
    // The spin button needs at least one unlocked floor; OnFloorUnlock brings it up if the first
    // floor is unlocked while the window is open.
    SetVisible(NodeOf(btnSpin), world && world->GetUnlockFloorNum() > 0);
    SetVisible(fingerDragGo, false);
    RefreshFightTip();
    // Runs after both panels have had their OnOpen, so this choice is the one that stands: the
    // floor list without a boss, the strengthen panel with one. It also refreshes the tip again,
    // now for the panel really showing.
    ChangeUpgradePanel(!CurWorldHasBoss());
}

void MainWindow::OnPreClose() {
    // The pulse is stopped and its handle emptied, so the next open starts without a tween left
    // from this one.
    if (tapTween_) tapTween_.Kill();
    tapTween_ = {};
    if (flyRewardProxy) flyRewardProxy->OnClose();
    if (timePanelProxy) timePanelProxy->ClearData();
    if (upgradePanel) upgradePanel->OnClose();
    if (tipPanelProxy) tipPanelProxy->ClearData();
    ClearCoinList();
}

void MainWindow::InitMsg() {
    // Each registration here has a twin in ClearMsg with the same message and method. Add or
    // remove them in pairs, or a handler stays registered after the window has cleared its
    // messages.
    if (tornadoGame) tornadoGame->InitMsg();
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &MainWindow::OnFloorUnlock));
    Send::RegisterMsg(SendType::ShowGain, Handler(this, &MainWindow::OnShowGain));
    Send::RegisterMsg(SendType::WorldChange, Handler(this, &MainWindow::OnWorldChange));
    Send::RegisterMsg(SendType::HideFlyReward, Handler(this, &MainWindow::OnHideFlyReward));
    Send::RegisterMsg(SendType::ShowTapFX, Handler(this, &MainWindow::OnShowTapFX));
    Send::RegisterMsg(SendType::GuideClick, Handler(this, &MainWindow::OnGuideClick));
    // These three messages share one handler: a finished drag guide, a camera lock or the start of
    // obstacle clearing all take the drag finger away.
    Send::RegisterMsg(SendType::GuideDrag, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::RegisterMsg(SendType::CameraRotatoLock, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::RegisterMsg(SendType::StartClearObstacle, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::RegisterMsg(SendType::RefreshFightADBtn, Handler(this, &MainWindow::OnFightBtnChange));
    Send::RegisterMsg(SendType::BossChange, Handler(this, &MainWindow::OnFightBtnChange));
    Send::RegisterMsg(SendType::AddBoss, Handler(this, &MainWindow::OnAddBoss));
    Send::RegisterMsg(SendType::BossDeath, Handler(this, &MainWindow::OnBossDeath));
    Send::RegisterMsg(SendType::GoldChange, Handler(this, &MainWindow::OnGoldChange));
    Send::RegisterMsg(SendType::FlyRewardClick, Handler(this, &MainWindow::OnFlyRewardClick));
}

void MainWindow::ClearMsg() {
    // No handler is stored. Each one is built again from the same object and method, so the pairs
    // must match those registered in InitMsg.
    if (tornadoGame) tornadoGame->ClearMsg();
    Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &MainWindow::OnFloorUnlock));
    Send::UnregisterMsg(SendType::ShowGain, Handler(this, &MainWindow::OnShowGain));
    Send::UnregisterMsg(SendType::WorldChange, Handler(this, &MainWindow::OnWorldChange));
    Send::UnregisterMsg(SendType::HideFlyReward, Handler(this, &MainWindow::OnHideFlyReward));
    Send::UnregisterMsg(SendType::ShowTapFX, Handler(this, &MainWindow::OnShowTapFX));
    Send::UnregisterMsg(SendType::GuideClick, Handler(this, &MainWindow::OnGuideClick));
    Send::UnregisterMsg(SendType::GuideDrag, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::UnregisterMsg(SendType::CameraRotatoLock, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::UnregisterMsg(SendType::StartClearObstacle, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::UnregisterMsg(SendType::RefreshFightADBtn, Handler(this, &MainWindow::OnFightBtnChange));
    Send::UnregisterMsg(SendType::BossChange, Handler(this, &MainWindow::OnFightBtnChange));
    Send::UnregisterMsg(SendType::AddBoss, Handler(this, &MainWindow::OnAddBoss));
    Send::UnregisterMsg(SendType::BossDeath, Handler(this, &MainWindow::OnBossDeath));
    Send::UnregisterMsg(SendType::GoldChange, Handler(this, &MainWindow::OnGoldChange));
    Send::UnregisterMsg(SendType::FlyRewardClick, Handler(this, &MainWindow::OnFlyRewardClick));
}

// --- frame --------------------------------------------------------------------------------

void MainWindow::Update(float dt) {
    // While the window is closed neither the proxies nor the reward timer advance; the time
    // counted so far is kept.
    if (!HasOpen()) return;
    if (flyRewardProxy) flyRewardProxy->Update(dt);
    if (timePanelProxy) timePanelProxy->Update(dt);
    UpdateFlyTimer(dt);
}

void MainWindow::UpdateFlyTimer(float dt) {
    // The count runs while no reward is out and the factories earn something. A pause keeps the
    // time: after 40 seconds, a spell without income adds nothing, and 20 more earning seconds are
    // then needed to reach 60.
    if (IsShowFly || !economy::WorldMgr::Exists()) return;
    if (economy::WorldMgr::Instance().FactorysPerSecondIncome() <= 0) return;
    curShowFlyTime += dt;
    if (curShowFlyTime < MAX_SHOW_FLY_TIME) return;
    // Both fields are set before the message goes out, so a HideFlyReward sent in answer to it is
    // not overwritten afterwards. The time restarts at 0 and does not carry over the fraction
    // beyond 60.
    curShowFlyTime = 0;
    IsShowFly = true;
    Send::SendMsg(SendType::ShowFlyReward);
}

// --- buttons ------------------------------------------------------------------------------

void MainWindow::OnSpinClick() { framework::WindowMgr::Instance().OpenWindow("SpinWindow"); }
void MainWindow::OnResearchClick() { framework::WindowMgr::Instance().OpenWindow("UpgradeWindow"); }
void MainWindow::OnShopClick() { framework::WindowMgr::Instance().OpenWindow("ShopWindow"); }

void MainWindow::OnRightClick() {
    if (economy::WorldMgr::Exists()) {
        economy::WorldMgr& worlds = economy::WorldMgr::Instance();
        const int next = worlds.currentWorldID() + 1;
        const economy::WorldInfo* nextWorld = worlds.GetWorldInfoFromID(next);
        // An unlocked next world is entered directly. A locked one, or an ID without a world,
        // leads to the new-scene window instead.
        if (nextWorld && nextWorld->IsUnlock()) {
            worlds.ChangeWorld(next);
        } else {
            framework::WindowMgr::Instance().OpenWindow<NewSceneWindow>();
        }
    }
    if (btnRight) {
        // The arrow's animation stops once it has been pressed, whichever way the press led.
        if (auto* animator = btnRight->node().GetComponent<engine::Animator>()) animator->SetEnabled(false);
    }
    framework::SoundMgr::Instance().PlaySound("click");
}

void MainWindow::OnLeftClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    if (!economy::WorldMgr::Exists()) return;
    economy::WorldMgr& worlds = economy::WorldMgr::Instance();
    // The ID goes straight to ChangeWorld; RefreshWorldBtn shows the left arrow only when a world
    // with that ID exists.
    worlds.ChangeWorld(worlds.currentWorldID() - 1);
}

void MainWindow::OnUpgradeTornadoClick() {
    // Works as a toggle: a visible floor list gives false and brings the strengthen panel, a
    // hidden one gives true and brings the list back. Without a floor panel the argument is true.
    ChangeUpgradePanel(!(upgradePanel && upgradePanel->IsListShowing()));
    framework::SoundMgr::Instance().PlaySound("Click");
}

// Both amounts are 0 because this offer shows no number and is paid by a message without an
// amount.
void MainWindow::OnFightTornadoClick() { FlyRewardWindow::Open(FlyRewardType::TornadoAD, 0, 0); }

// --- world and fight buttons --------------------------------------------------------------

bool MainWindow::CurWorldHasBoss() const {
    const economy::WorldInfo* world = economy::CurrentWorld();
    return world && world->HasBoss();
}

void MainWindow::RefreshWorldBtn() {
    // Both arrows start hidden and stay so when there is no world manager.
    bool hasPrev = false;
    bool showNext = false;
    if (economy::WorldMgr::Exists()) {
        const economy::WorldMgr& worlds = economy::WorldMgr::Instance();
        const int current = worlds.currentWorldID();
        hasPrev = worlds.GetWorldInfoFromID(current - 1) != nullptr;
        const economy::WorldInfo* world = worlds.GetCurrentWorldInfo();
        // The right arrow needs a next world and at least three unlocked floors in the current
        // one: with 2 it is hidden, with 3 it shows. The next world may still be locked, which
        // OnRightClick sorts out.
        showNext = worlds.GetWorldInfoFromID(current + 1) != nullptr && world && world->GetUnlockFloorNum() > 2;
    }
    SetVisible(NodeOf(btnLeft), hasPrev);
    SetVisible(NodeOf(btnRight), showNext);
}

void MainWindow::RefreshFightBtn() {
    const bool boss = CurWorldHasBoss();
    // The advert button gives way while the advert tornado is active. The upgrade button depends
    // on the boss alone, since it is also the switch between the two bottom panels.
    SetVisible(btnFightTornadoGo, boss && !FightTornadoADActive());
    SetVisible(btnUpgradeTornadoGo, boss);
    if (tornadoGame) tornadoGame->Refresh();
}

void MainWindow::RefreshFightTip() {
    // The tip points to the strengthen panel, so it is pointless once that panel shows. The
    // panel's visibility is read here, which is why callers switch the panels before calling this.
    const bool show = FightTornadoCanUpgrade() && !IsStrengthenShowing();
    SetVisible(btnFightTip, show);
    if (fightTipAni) fightTipAni->SetBool("Scale", show);
    if (strengthenPanel) strengthenPanel->RefreshButton();
}

// --- bottom area --------------------------------------------------------------------------

bool MainWindow::IsStrengthenShowing() const { return strengthenPanelGo && strengthenPanelGo->ActiveSelf(); }

void MainWindow::RefreshUpgradeIcon(bool isFloor) {
    if (imgUpgradeTornado) Util::SetSprite(imgUpgradeTornado, isFloor ? kFloorIcon : kFightIcon, "UI");
}

// The floor panel's object stays up in both modes: it carries the fight and mini-game buttons
// and the way back to the floors; only its list and backgrounds give way to the strengthen panel.
void MainWindow::ChangeUpgradePanel(bool isFloor) {
    // The order matters: the panels change first, then the icon, then the tip, which looks at
    // whether the strengthen panel is active. Refreshed earlier, the tip would follow the previous
    // mode.
    if (upgradePanel) upgradePanel->SetActive(isFloor);
    if (strengthenPanel) strengthenPanel->SetActive(!isFloor);
    RefreshUpgradeIcon(isFloor);
    RefreshFightTip();
}

void MainWindow::SetStrengthenPanel(bool isActive) {
    if (strengthenPanel) strengthenPanel->SetActive(isActive);
    // The icon method expects floor mode, so the flag is inverted: an active strengthen panel
    // passes false and gets kFightIcon. The floor panel itself is left as it is.
    RefreshUpgradeIcon(!isActive);
    RefreshFightTip();
}

void MainWindow::MoveStrengthenPanel(engine::Vec3 position) {
    if (strengthenPanel) strengthenPanel->Move(position);
}

void MainWindow::SetStrengthenPanelPos(engine::Vec3 position) {
    if (strengthenPanel) strengthenPanel->SetPos(position);
}

void MainWindow::TryShowGuideDrag() {
    // The finger shows when the floor panel is down, the drag guide is not done and the view is
    // not locked. Without a floor panel it stays hidden, while a missing camera manager counts as
    // an unlocked view.
    const bool lowered = upgradePanel && !upgradePanel->IsUp();
    const bool done = framework::GuideMgr::Instance().GuideDrag();
    const bool viewLocked = camera::CameraMgr::Exists() && camera::CameraMgr::Instance().LockView;
    SetVisible(fingerDragGo, lowered && !done && !viewLocked);
}

bool MainWindow::IsGuideDragShow() const { return fingerDragGo && fingerDragGo->ActiveSelf(); }

// --- pop-ups ------------------------------------------------------------------------------

void MainWindow::ShowGain(double amount) {
    // coinCount serves as both parent and starting point of the pop-up, so without it there is
    // nowhere to show a gain.
    if (!coinCount) return;
    engine::Node* coin = framework::ObjectPool::Instance().Get(kParticlePool, kCoinCountTemplate, coinCount, true);
    if (!coin) return;
    // A node from the pool may still carry the place and size of its last use, so both are set
    // before the animation starts.
    coin->SetPosition(coinCount->Position());
    coin->SetLocalScale(kCoinCountScale);
    // The list holds weak references because it does not own the pop-ups: a node destroyed
    // elsewhere then reads as null instead of leaving a dangling pointer.
    coinList.push_back(coin->Weak());
    engine::WeakRef<engine::Node> handle = coin->Weak();
    camera::StartCoinCount(*coin, amount, [this, handle] {
        // Entries are compared by the node they resolve to. If this coin is already gone, the
        // handle gives null and the entries that are dead as well are removed with it.
        std::erase_if(coinList, [&](const engine::WeakRef<engine::Node>& held) { return held.Get() == handle.Get(); });
    });
}

void MainWindow::ClearCoinList() {
    // The list is moved into a local before the loop because clearing a coin may run the callback
    // from ShowGain, which erases from coinList. The loop then walks a vector that no callback
    // touches.
    std::vector<engine::WeakRef<engine::Node>> coins = std::move(coinList);
    coinList.clear();
    for (const engine::WeakRef<engine::Node>& held : coins) {
        engine::Node* coin = held.Get();
        if (coin && !coin->IsDestroying()) camera::ClearCoinCount(*coin);
    }
}

void MainWindow::ShowTapFX(engine::Vec2 screenPos) {
    if (!tapFX) return;
    SetVisible(tapFX, true);
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    // At least 1 pixel is assumed, so a size reported as 0 cannot cause a division by zero below.
    const float width = static_cast<float>(std::max(1, system.ScreenWidth()));
    const float height = static_cast<float>(std::max(1, system.ScreenHeight()));
    const float scale = framework::ToolMgr::windowScale.x / width;
    // The origin moves from the screen's corner to its centre, and the width ratio scales both
    // axes. With a 1000 x 2000 screen and a window scale of 500, the ratio is 0.5 and a tap at
    // (750, 1500) lands at (125, 250).
    tapFX->SetLocalPosition({(screenPos.x - width / 2) * scale, (screenPos.y - height / 2) * scale, 0});
    if (auto* animator = tapFX->GetComponent<engine::Animator>(); animator && animator->HasController()) {
        // A marker with a controller has its current state played again at each tap and never
        // reaches the tween below.
        animator->Play(animator->CurrentState(), 0);
        return;
    }
    // Without its animation the marker still pulses once and goes away.
    if (tapTween_) tapTween_.Kill();
    // A pulse still running has just been stopped, so two tweens never scale the marker together.
    // A second tap 0.2 seconds into the 0.3-second pulse starts over at half size.
    engine::Node* marker = tapFX;
    marker->SetLocalScale(kTapStartScale);
    tapTween_ = engine::tween::Scale(marker, 1.0f, kTapTime).OnComplete([marker] { framework::Util::SetExpandActive(marker, false); });
}

// --- bus ----------------------------------------------------------------------------------

void MainWindow::OnFloorUnlock(const framework::MsgArgs& /*args*/) {
    // The right arrow depends on the number of unlocked floors, so the third one can bring it up
    // here.
    RefreshWorldBtn();
    const economy::WorldInfo* world = economy::CurrentWorld();
    // Testing for exactly 1 is enough: with more floors than that at the open, OnPreOpen has
    // already shown the button.
    if (world && world->GetUnlockFloorNum() == 1) SetVisible(NodeOf(btnSpin), true);
}

void MainWindow::OnShowGain(const framework::MsgArgs& args) { ShowGain(args.Double(0)); }

void MainWindow::OnWorldChange(const framework::MsgArgs& /*args*/) {
    // Pop-ups still running belong to the world being left, so they are cleared at once.
    ClearCoinList();
    if (upgradePanel) upgradePanel->HidePanel(false);
}

// The count goes on from where it was held: from 0 after a reward the timer sent, or from an
// earlier partial time after one offered at the open.
void MainWindow::OnHideFlyReward(const framework::MsgArgs& /*args*/) { IsShowFly = false; }

// The camera sends the pointer as three floats; a plain 2-D position is read as well.
void MainWindow::OnShowTapFX(const framework::MsgArgs& args) {
    const framework::MsgValue* value = args.At(0);
    // A missing argument or another type gives null here and falls through to the 2-D reading; of
    // a Vec3, z is dropped.
    if (const engine::Vec3* position = value ? value->Get<engine::Vec3>() : nullptr) {
        ShowTapFX({position->x, position->y});
        return;
    }
    ShowTapFX(args.Vector2(0));
}

void MainWindow::OnGuideClick(const framework::MsgArgs& /*args*/) { SetVisible(fingerGo, true); }

void MainWindow::OnHideGuideDrag(const framework::MsgArgs& /*args*/) { SetVisible(fingerDragGo, false); }

void MainWindow::OnFightBtnChange(const framework::MsgArgs& /*args*/) { RefreshFightBtn(); }

void MainWindow::OnAddBoss(const framework::MsgArgs& /*args*/) {
    if (strengthenPanel) strengthenPanel->Guide();
}

// Brings the bottom to the state OnPreOpen chooses for a world without a boss, even if the player
// had the strengthen panel up.
void MainWindow::OnBossDeath(const framework::MsgArgs& /*args*/) { ChangeUpgradePanel(true); }

// The tip is worked out again with each change of gold, so it can appear or vanish without the
// panel being opened.
void MainWindow::OnGoldChange(const framework::MsgArgs& /*args*/) { RefreshFightTip(); }

void MainWindow::OnFlyRewardClick(const framework::MsgArgs& /*args*/) {
    // The window just relays the click; the proxy knows which reward is on offer.
    if (flyRewardProxy) flyRewardProxy->OnRewardClick();
}

}  // namespace ui
