#include "ui/MainWindow.h"

#include <algorithm>
#include <utility>

#include "combat/StrengthenPanel.h"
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
#include "ui/NewSceneWindow.h"
#include "ui/UiHooks.h"
#include "ui/Visibility.h"

namespace ui {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;
using framework::Util;

constexpr std::string_view kPartPaths[kMainWindowPartCount] = {
    "Root/LeftPanel/TimeProgress",
    "Root/FlyReward",
    "Root/LeftPanel/Tip",
    "Root/UpgradePanel/Btn_tornadoGame",
};

economy::WorldInfo* CurrentWorld() {
    if (!economy::WorldMgr::Exists()) return nullptr;
    return economy::WorldMgr::Instance().GetCurrentWorldInfo();
}

engine::Node* NodeOf(engine::Component* component) { return component ? &component->node() : nullptr; }

}  // namespace

MainWindow::~MainWindow() = default;

// --- controls -----------------------------------------------------------------------------

void MainWindow::InitCtrl() {
    btnSpin = FindCtrl<engine::ui::Button>("Root/RightPanel/btnSpin");
    tornadoGameUI = FindCtrl(kPartPaths[static_cast<size_t>(MainWindowPartSlot::TornadoGameButton)]);
    btnResearch = FindCtrl<engine::ui::Button>("Root/RightPanel/Btn_experiment");
    coinCount = FindCtrl("Root/UpgradePanel/CoinCount");
    bottom = FindCtrl("Root/Bottom");
    fingerGo = FindCtrl("Root/Finger");
    fingerDragGo = FindCtrl("Root/Finger_Drag");
    clickGo = FindCtrl("Root/Finger_BG");
    btnRight = FindCtrl<engine::ui::Button>("Root/btnRight");
    btnLeft = FindCtrl<engine::ui::Button>("Root/btnLeft");
    btnShop = FindCtrl<engine::ui::Button>("Root/LeftPanel/BtnShop");
    btnFightTornadoGo = FindCtrl("Root/UpgradePanel/Btn_ADTornado");
    btnFightTornado = FindCtrl<engine::ui::Button>("Root/UpgradePanel/Btn_ADTornado/Btn_tornadoButton/outline/BG");
    btnUpgradeTornado = FindCtrl<engine::ui::Button>("Root/UpgradePanel/Btn_TornadoUpgrade/Btn_tornadoButton/outline/BG");
    if (btnUpgradeTornado) imgUpgradeTornado = Util::GetChildControl<engine::ui::Image>(&btnUpgradeTornado->node(), "Image");
    btnUpgradeTornadoGo = FindCtrl("Root/UpgradePanel/Btn_TornadoUpgrade");
    tapFX = FindCtrl("Root/TapFX");
    btnFightTip = FindCtrl("Root/UpgradePanel/Btn_TornadoUpgrade/Tip");
    // The hint's animation is an asset of its own; the hint works without it.
    if (btnUpgradeTornadoGo) fightTipAni = btnUpgradeTornadoGo->GetComponent<engine::Animator>();
    upgradePanelGo = FindCtrl("Root/UpgradePanel");
    strengthenPanelGo = FindCtrl(kStrengthenPath);
    for (size_t slot = 0; slot < partRoots_.size(); ++slot) partRoots_[slot] = FindCtrl(kPartPaths[slot]);

    if (upgradePanelGo) upgradePanel = std::make_unique<UpgradePanel>(*upgradePanelGo, this);
    if (strengthenPanelGo) AttachStrengthenPanel(std::make_unique<combat::StrengthenPanel>(*strengthenPanelGo));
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

engine::Node* MainWindow::PartRoot(MainWindowPartSlot slot) const { return partRoots_[static_cast<size_t>(slot)]; }

void MainWindow::AttachStrengthenPanel(std::unique_ptr<StrengthenPanelLink> panel) {
    if (strengthenPanel && HasOpen()) strengthenPanel->OnClose();
    strengthenPanel = std::move(panel);
    if (strengthenPanel && HasOpen()) {
        strengthenPanel->OnOpen();
        strengthenPanel->SetActive(IsStrengthenShowing());
    }
}

void MainWindow::AttachPart(MainWindowPartSlot slot, std::unique_ptr<MainWindowPart> part) {
    std::unique_ptr<MainWindowPart>& held = parts_[static_cast<size_t>(slot)];
    if (held && HasOpen()) held->OnClose();
    held = std::move(part);
    if (held && HasOpen()) held->OnOpen();
}

// --- open and close -----------------------------------------------------------------------

void MainWindow::OnPreOpen() {
    RefreshWorldBtn();
    RefreshFightBtn();
    if (MainWindowPart* game = Part(MainWindowPartSlot::TornadoGameButton)) game->OnOpen();
    if (upgradePanel) upgradePanel->OnOpen(bottom);
    if (strengthenPanel) strengthenPanel->OnOpen();
    for (MainWindowPartSlot slot : {MainWindowPartSlot::TimePanel, MainWindowPartSlot::FlyReward, MainWindowPartSlot::TipPanel}) {
        if (MainWindowPart* part = Part(slot)) part->OnOpen();
    }
    SetVisible(tapFX, false);
    const economy::WorldInfo* world = CurrentWorld();
    SetVisible(NodeOf(btnSpin), world && world->GetUnlockFloorNum() > 0);
    SetVisible(fingerDragGo, false);
    RefreshFightTip();
    ChangeUpgradePanel(!CurWorldHasBoss());
}

void MainWindow::OnPreClose() {
    if (tapTween_) tapTween_.Kill();
    tapTween_ = {};
    if (MainWindowPart* game = Part(MainWindowPartSlot::TornadoGameButton)) game->OnClose();
    if (MainWindowPart* fly = Part(MainWindowPartSlot::FlyReward)) fly->OnClose();
    if (strengthenPanel) strengthenPanel->OnClose();
    if (MainWindowPart* timer = Part(MainWindowPartSlot::TimePanel)) timer->OnClose();
    if (upgradePanel) upgradePanel->OnClose();
    if (MainWindowPart* tip = Part(MainWindowPartSlot::TipPanel)) tip->OnClose();
    ClearCoinList();
}

void MainWindow::InitMsg() {
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &MainWindow::OnFloorUnlock));
    Send::RegisterMsg(SendType::ShowGain, Handler(this, &MainWindow::OnShowGain));
    Send::RegisterMsg(SendType::WorldChange, Handler(this, &MainWindow::OnWorldChange));
    Send::RegisterMsg(SendType::HideFlyReward, Handler(this, &MainWindow::OnHideFlyReward));
    Send::RegisterMsg(SendType::ShowTapFX, Handler(this, &MainWindow::OnShowTapFX));
    Send::RegisterMsg(SendType::GuideClick, Handler(this, &MainWindow::OnGuideClick));
    Send::RegisterMsg(SendType::GuideDrag, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::RegisterMsg(SendType::CameraRotatoLock, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::RegisterMsg(SendType::StartClearObstacle, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::RegisterMsg(SendType::FlyRewardClick, Handler(this, &MainWindow::OnFlyRewardClick));
    Send::RegisterMsg(SendType::RefreshFightADBtn, Handler(this, &MainWindow::OnFightBtnChange));
    Send::RegisterMsg(SendType::BossChange, Handler(this, &MainWindow::OnFightBtnChange));
    Send::RegisterMsg(SendType::AddBoss, Handler(this, &MainWindow::OnAddBoss));
    Send::RegisterMsg(SendType::BossDeath, Handler(this, &MainWindow::OnBossDeath));
    Send::RegisterMsg(SendType::GoldChange, Handler(this, &MainWindow::OnGoldChange));
}

void MainWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &MainWindow::OnFloorUnlock));
    Send::UnregisterMsg(SendType::ShowGain, Handler(this, &MainWindow::OnShowGain));
    Send::UnregisterMsg(SendType::WorldChange, Handler(this, &MainWindow::OnWorldChange));
    Send::UnregisterMsg(SendType::HideFlyReward, Handler(this, &MainWindow::OnHideFlyReward));
    Send::UnregisterMsg(SendType::ShowTapFX, Handler(this, &MainWindow::OnShowTapFX));
    Send::UnregisterMsg(SendType::GuideClick, Handler(this, &MainWindow::OnGuideClick));
    Send::UnregisterMsg(SendType::GuideDrag, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::UnregisterMsg(SendType::CameraRotatoLock, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::UnregisterMsg(SendType::StartClearObstacle, Handler(this, &MainWindow::OnHideGuideDrag));
    Send::UnregisterMsg(SendType::FlyRewardClick, Handler(this, &MainWindow::OnFlyRewardClick));
    Send::UnregisterMsg(SendType::RefreshFightADBtn, Handler(this, &MainWindow::OnFightBtnChange));
    Send::UnregisterMsg(SendType::BossChange, Handler(this, &MainWindow::OnFightBtnChange));
    Send::UnregisterMsg(SendType::AddBoss, Handler(this, &MainWindow::OnAddBoss));
    Send::UnregisterMsg(SendType::BossDeath, Handler(this, &MainWindow::OnBossDeath));
    Send::UnregisterMsg(SendType::GoldChange, Handler(this, &MainWindow::OnGoldChange));
}

// --- frame --------------------------------------------------------------------------------

void MainWindow::Update(float dt) {
    if (!HasOpen()) return;
    for (const std::unique_ptr<MainWindowPart>& part : parts_) {
        if (part) part->Update(dt);
    }
    UpdateFlyTimer(dt);
}

void MainWindow::UpdateFlyTimer(float dt) {
    if (IsShowFly || !economy::WorldMgr::Exists()) return;
    if (economy::WorldMgr::Instance().FactorysPerSecondIncome() <= 0) return;
    curShowFlyTime += dt;
    if (curShowFlyTime < MAX_SHOW_FLY_TIME) return;
    curShowFlyTime = 0;
    IsShowFly = true;
    Send::SendMsg(SendType::ShowFlyReward);
}

// --- buttons ------------------------------------------------------------------------------

void MainWindow::OnSpinClick() { hooks::OpenSpinWindow(); }
void MainWindow::OnResearchClick() { hooks::OpenResearchWindow(); }
void MainWindow::OnShopClick() { hooks::OpenShopWindow(); }

void MainWindow::OnRightClick() {
    if (economy::WorldMgr::Exists()) {
        economy::WorldMgr& worlds = economy::WorldMgr::Instance();
        const int next = worlds.currentWorldID() + 1;
        const economy::WorldInfo* nextWorld = worlds.GetWorldInfoFromID(next);
        if (nextWorld && nextWorld->IsUnlock()) {
            worlds.ChangeWorld(next);
        } else {
            framework::WindowMgr::Instance().OpenWindow<NewSceneWindow>();
        }
    }
    if (btnRight) {
        if (auto* animator = btnRight->node().GetComponent<engine::Animator>()) animator->SetEnabled(false);
    }
    framework::SoundMgr::Instance().PlaySound("click");
}

void MainWindow::OnLeftClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    if (!economy::WorldMgr::Exists()) return;
    economy::WorldMgr& worlds = economy::WorldMgr::Instance();
    worlds.ChangeWorld(worlds.currentWorldID() - 1);
}

void MainWindow::OnUpgradeTornadoClick() {
    ChangeUpgradePanel(!(upgradePanel && upgradePanel->IsListShowing()));
    framework::SoundMgr::Instance().PlaySound("Click");
}

void MainWindow::OnFightTornadoClick() { hooks::OpenTornadoADRewardWindow(); }

// --- world and fight buttons --------------------------------------------------------------

bool MainWindow::CurWorldHasBoss() const {
    const economy::WorldInfo* world = CurrentWorld();
    return world && world->HasBoss();
}

void MainWindow::RefreshWorldBtn() {
    bool hasPrev = false;
    bool showNext = false;
    if (economy::WorldMgr::Exists()) {
        const economy::WorldMgr& worlds = economy::WorldMgr::Instance();
        const int current = worlds.currentWorldID();
        hasPrev = worlds.GetWorldInfoFromID(current - 1) != nullptr;
        const economy::WorldInfo* world = worlds.GetCurrentWorldInfo();
        showNext = worlds.GetWorldInfoFromID(current + 1) != nullptr && world && world->GetUnlockFloorNum() > 2;
    }
    SetVisible(NodeOf(btnLeft), hasPrev);
    SetVisible(NodeOf(btnRight), showNext);
}

void MainWindow::RefreshFightBtn() {
    const bool boss = CurWorldHasBoss();
    SetVisible(btnFightTornadoGo, boss && !hooks::FightTornadoADActive());
    SetVisible(btnUpgradeTornadoGo, boss);
    if (MainWindowPart* game = Part(MainWindowPartSlot::TornadoGameButton)) game->Refresh();
}

void MainWindow::RefreshFightTip() {
    const bool show = hooks::FightTornadoCanUpgrade() && !IsStrengthenShowing();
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
    if (upgradePanel) upgradePanel->SetActive(isFloor);
    SetVisible(strengthenPanelGo, !isFloor);
    if (strengthenPanel) strengthenPanel->SetActive(!isFloor);
    RefreshUpgradeIcon(isFloor);
    RefreshFightTip();
}

void MainWindow::SetStrengthenPanel(bool isActive) {
    SetVisible(strengthenPanelGo, isActive);
    if (strengthenPanel) strengthenPanel->SetActive(isActive);
    RefreshUpgradeIcon(!isActive);
    RefreshFightTip();
}

void MainWindow::MoveStrengthenPanel(engine::Vec3 position) {
    if (strengthenPanel) {
        strengthenPanel->Move(position);
    } else if (strengthenPanelGo) {
        strengthenPanelGo->SetPosition(position);
    }
}

void MainWindow::SetStrengthenPanelPos(engine::Vec3 position) {
    if (strengthenPanel) {
        strengthenPanel->SetPos(position);
    } else if (strengthenPanelGo) {
        strengthenPanelGo->SetPosition(position);
    }
}

void MainWindow::TryShowGuideDrag() {
    const bool lowered = upgradePanel && !upgradePanel->IsUp();
    const bool done = framework::GuideMgr::Instance().GuideDrag();
    SetVisible(fingerDragGo, lowered && !done && !hooks::CameraViewLocked());
}

bool MainWindow::IsGuideDragShow() const { return fingerDragGo && fingerDragGo->ActiveSelf(); }

// --- pop-ups ------------------------------------------------------------------------------

void MainWindow::ShowGain(double amount) {
    if (!coinCount) return;
    engine::Node* coin = framework::ObjectPool::Instance().Get(kParticlePool, kCoinCountTemplate, coinCount, true);
    if (!coin) return;
    coin->SetPosition(coinCount->Position());
    coin->SetLocalScale(kCoinCountScale);
    coinList.push_back(coin->Weak());
    engine::WeakRef<engine::Node> handle = coin->Weak();
    hooks::StartCoinCount(*coin, amount, [this, handle] {
        std::erase_if(coinList, [&](const engine::WeakRef<engine::Node>& held) { return held.Get() == handle.Get(); });
    });
}

void MainWindow::ClearCoinList() {
    std::vector<engine::WeakRef<engine::Node>> coins = std::move(coinList);
    coinList.clear();
    for (const engine::WeakRef<engine::Node>& held : coins) {
        engine::Node* coin = held.Get();
        if (coin && !coin->IsDestroying()) hooks::ClearCoinCount(*coin);
    }
}

void MainWindow::ShowTapFX(engine::Vec2 screenPos) {
    if (!tapFX) return;
    SetVisible(tapFX, true);
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    const float width = static_cast<float>(std::max(1, system.ScreenWidth()));
    const float height = static_cast<float>(std::max(1, system.ScreenHeight()));
    const float scale = framework::ToolMgr::windowScale.x / width;
    tapFX->SetLocalPosition({(screenPos.x - width / 2) * scale, (screenPos.y - height / 2) * scale, 0});
    if (auto* animator = tapFX->GetComponent<engine::Animator>(); animator && animator->HasController()) {
        animator->Play(animator->CurrentState(), 0);
        return;
    }
    // Without its animation the marker still pulses once and goes away.
    if (tapTween_) tapTween_.Kill();
    engine::Node* marker = tapFX;
    marker->SetLocalScale(kTapStartScale);
    tapTween_ = engine::tween::Scale(marker, 1.0f, kTapTime).OnComplete([marker] { framework::Util::SetExpandActive(marker, false); });
}

// --- bus ----------------------------------------------------------------------------------

void MainWindow::OnFloorUnlock(const framework::MsgArgs& /*args*/) {
    RefreshWorldBtn();
    const economy::WorldInfo* world = CurrentWorld();
    if (world && world->GetUnlockFloorNum() == 1) SetVisible(NodeOf(btnSpin), true);
}

void MainWindow::OnShowGain(const framework::MsgArgs& args) { ShowGain(args.Double(0)); }

void MainWindow::OnWorldChange(const framework::MsgArgs& /*args*/) {
    ClearCoinList();
    if (upgradePanel) upgradePanel->HidePanel(false);
}

void MainWindow::OnHideFlyReward(const framework::MsgArgs& /*args*/) { IsShowFly = false; }

// The camera sends the pointer as three floats; a plain 2-D position is read as well.
void MainWindow::OnShowTapFX(const framework::MsgArgs& args) {
    const framework::MsgValue* value = args.At(0);
    if (const engine::Vec3* position = value ? value->Get<engine::Vec3>() : nullptr) {
        ShowTapFX({position->x, position->y});
        return;
    }
    ShowTapFX(args.Vector2(0));
}

void MainWindow::OnGuideClick(const framework::MsgArgs& /*args*/) { SetVisible(fingerGo, true); }

void MainWindow::OnHideGuideDrag(const framework::MsgArgs& /*args*/) { SetVisible(fingerDragGo, false); }

void MainWindow::OnFlyRewardClick(const framework::MsgArgs& /*args*/) {
    if (MainWindowPart* fly = Part(MainWindowPartSlot::FlyReward)) fly->OnClick();
}

void MainWindow::OnFightBtnChange(const framework::MsgArgs& /*args*/) { RefreshFightBtn(); }

void MainWindow::OnAddBoss(const framework::MsgArgs& /*args*/) {
    if (strengthenPanel) strengthenPanel->Guide();
}

void MainWindow::OnBossDeath(const framework::MsgArgs& /*args*/) { ChangeUpgradePanel(true); }

void MainWindow::OnGoldChange(const framework::MsgArgs& /*args*/) { RefreshFightTip(); }

}  // namespace ui
