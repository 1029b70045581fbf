/*
 * Shows the player's gold, diamonds and income per second, and sends coins flying towards the
 * matching icon. Opening fills the texts from the managers; after that, bus messages call the same
 * refresh methods, which read the current values again instead of taking them from the message.
 * The remaining messages carry their data as arguments: the double income badge, the settings
 * button and the flying coins. The scene buttons leave at once if their scene is already current.
 */
#include "ui/TopDataWindow.h"

#include <string>

#include "camera/EffectStarters.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/WindowMgr.h"
#include "ui/SettingWindow.h"
#include "ui/UiText.h"

namespace ui {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

// One format for gold, diamonds and income, so a change here alters all three figures.
std::string Amount(double value) { return framework::ToolMgr::ACNum(value, false, 3); }

}  // namespace

void TopDataWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {"Root/imgDiamondBG/imgDiamond", imgDiamond},
        {"Root/imgDiamondBG/txtDiamond", txtDiamond},
        {"Root/IncomeBg/imgMoney", imgMoney},
        {"Root/IncomeBg/txtMoney", txtMoney},
        {"Root/IncomeBg/txtMoney (1)", txtSecondIncome},
        {"Root/IncomeBg/txtMoney (1)/txtMul", txtMul},
        {"Root/BtnSet", btnSet},
    });
    // The colour set in the layout is kept before RefreshIncome can replace it, because it has to
    // be restored when the waiting ends.
    if (txtSecondIncome) incomeColor_ = txtSecondIncome->color;
}

void TopDataWindow::InitBtn() {
    // The listener's id is not kept and ClearMsg does not remove it. A second call would add
    // another listener, and one click would then run OnSetClick twice.
    if (btnSet) btnSet->AddListener([this] { OnSetClick(); });
}

void TopDataWindow::OnPreOpen() {
    RefreshDiamond();
    RefreshGold();
    RefreshIncome();
    // DoubleIncomeOpen only tells of a change, so a bonus that is already running has to be read
    // here for the badge to be right on opening.
    const bool doubled = economy::WorldMgr::Exists() && economy::WorldMgr::Instance().DoubleIncome;
    if (txtMul) framework::Util::SetExpandActive(txtMul, doubled);
}

void TopDataWindow::InitMsg() {
    Send::RegisterMsg(SendType::GoldChange, Handler(this, &TopDataWindow::OnGoldChange));
    Send::RegisterMsg(SendType::DiamondChange, Handler(this, &TopDataWindow::OnDiamondChange));
    // Five messages share one handler, since the world, the scene and the obstacle state can each
    // alter the income figure or its colour. StartClearObstacle and ObstacleChange matter for the
    // colour above all.
    Send::RegisterMsg(SendType::FreshPerIncome, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::RegisterMsg(SendType::WorldChange, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::RegisterMsg(SendType::ChangeScene, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::RegisterMsg(SendType::StartClearObstacle, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::RegisterMsg(SendType::ObstacleChange, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::RegisterMsg(SendType::DoubleIncomeOpen, Handler(this, &TopDataWindow::OnDoubleIncomeOpen));
    Send::RegisterMsg(SendType::SetBtnSetting, Handler(this, &TopDataWindow::OnSetBtnSetting));
    Send::RegisterMsg(SendType::ShowFlyCoin, Handler(this, &TopDataWindow::OnShowFlyCoin));
}

// Mirrors InitMsg pair by pair: the same message with the same object and method. A handler left
// out here would stay registered after the window has let go of its messages.
void TopDataWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::GoldChange, Handler(this, &TopDataWindow::OnGoldChange));
    Send::UnregisterMsg(SendType::DiamondChange, Handler(this, &TopDataWindow::OnDiamondChange));
    Send::UnregisterMsg(SendType::FreshPerIncome, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::UnregisterMsg(SendType::WorldChange, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::UnregisterMsg(SendType::ChangeScene, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::UnregisterMsg(SendType::StartClearObstacle, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::UnregisterMsg(SendType::ObstacleChange, Handler(this, &TopDataWindow::OnIncomeChange));
    Send::UnregisterMsg(SendType::DoubleIncomeOpen, Handler(this, &TopDataWindow::OnDoubleIncomeOpen));
    Send::UnregisterMsg(SendType::SetBtnSetting, Handler(this, &TopDataWindow::OnSetBtnSetting));
    Send::UnregisterMsg(SendType::ShowFlyCoin, Handler(this, &TopDataWindow::OnShowFlyCoin));
}

// --- texts --------------------------------------------------------------------------------

void TopDataWindow::RefreshGold() { SetPlainText(txtMoney, Amount(framework::CurrencyMgr::Instance().Gold())); }

void TopDataWindow::RefreshDiamond() { SetPlainText(txtDiamond, Amount(framework::CurrencyMgr::Instance().Diamond())); }

// The speed boost shows in the text; double income does not (the "x2" badge stands for it).
void TopDataWindow::RefreshIncome() {
    // Stays 0 while there is no world manager, so the text still gets a valid figure.
    double perSecond = 0;
    if (economy::WorldMgr::Exists()) {
        const economy::WorldMgr& worlds = economy::WorldMgr::Instance();
        // A base of 120 per second with a boost of 2 gives 240, and it stays 240 while double
        // income runs.
        perSecond = worlds.FactorysPerSecondIncome() * static_cast<double>(worlds.GetBoost());
    }
    SetPlainText(txtSecondIncome, "+" + Amount(perSecond) + "/s");
    // An obstacle being torn down pauses the payments; the figure waits with them.
    const bool waiting = economy::WorldMgr::IsObstacleClearing();
    // The colour is set on every refresh, not just when the waiting starts, so the next refresh
    // after the obstacle is done brings the normal one back.
    if (txtSecondIncome) txtSecondIncome->color = waiting ? kIncomeWaitingColor : incomeColor_;
}

// Gives the point coins fly to, or the zero vector if the icon was not bound.
engine::Vec3 TopDataWindow::GetMoneyPos() const {
    return imgMoney ? framework::UiFlyPoint(imgMoney->node()) : engine::Vec3{};
}

engine::Vec3 TopDataWindow::GetDiamondPos() const {
    return imgDiamond ? framework::UiFlyPoint(imgDiamond->node()) : engine::Vec3{};
}

// --- buttons and modes --------------------------------------------------------------------

void TopDataWindow::OnSetClick() {
    framework::WindowMgr::Instance().OpenWindow<SettingWindow>();
    framework::SoundMgr::Instance().PlaySound("click");
}

void TopDataWindow::OnSceneClick() {
    if (!economy::WorldMgr::Exists() || economy::WorldMgr::Instance().curSceneType == economy::SceneType::World) return;
    // The scene is not written to curSceneType here; the change is left to those who listen for
    // the message. The shop is closed after it has been sent.
    Send::SendMsg(SendType::ChangeScene, economy::SceneType::World);
    framework::WindowMgr::Instance().CloseWindow("ShopWindow");
}

void TopDataWindow::OnMovieClick() {
    if (!economy::WorldMgr::Exists() || economy::WorldMgr::Instance().curSceneType == economy::SceneType::Movie) return;
    Send::SendMsg(SendType::ChangeScene, economy::SceneType::Movie);
    framework::WindowMgr::Instance().CloseWindow("ShopWindow");
}

void TopDataWindow::OnShopClick() {
    if (!economy::WorldMgr::Exists() || economy::WorldMgr::Instance().curSceneType == economy::SceneType::Shop) return;
    // Unlike the other two scene buttons, this one sets the scene type itself and sends no
    // ChangeScene, so listeners to that message, the income text among them, are not told.
    economy::WorldMgr::Instance().curSceneType = economy::SceneType::Shop;
    framework::WindowMgr::Instance().OpenWindow("ShopWindow");
}

// --- flying coins -------------------------------------------------------------------------

void TopDataWindow::ShowFlyCoin(int type, engine::Vec3 from, int count) {
    // These values hold for a type that is neither cash nor diamonds: its coins carry the general
    // icon and fly to the zero vector.
    engine::Vec3 target{};
    std::string_view icon = kOtherIcon;
    if (type == static_cast<int>(framework::CurrencyType::Cash)) {
        target = GetMoneyPos();
        icon = kCashIcon;
    } else if (type == static_cast<int>(framework::CurrencyType::Diamond)) {
        target = GetDiamondPos();
        icon = kDiamondIcon;
    }
    engine::Node* canvas = framework::UIRootTwoD::Instance().Panel(framework::WindowType::System);
    // A count of 0 or less starts nothing.
    for (int i = 0; i < count; ++i) {
        engine::Node* fx = framework::ObjectPool::Instance().Get(kParticlePool, kFlyTemplate, canvas, true);
        // If the pool gives no node, the rest of the burst is dropped; coins started before it
        // keep flying. With a count of 20 and a failure at the sixth, five are in the air.
        if (!fx) return;
        camera::StartFlyCoin(*fx, icon, from, target);
    }
}

// --- bus ----------------------------------------------------------------------------------

void TopDataWindow::OnGoldChange(const framework::MsgArgs& /*args*/) { RefreshGold(); }

void TopDataWindow::OnDiamondChange(const framework::MsgArgs& /*args*/) { RefreshDiamond(); }

void TopDataWindow::OnIncomeChange(const framework::MsgArgs& /*args*/) { RefreshIncome(); }

void TopDataWindow::OnDoubleIncomeOpen(const framework::MsgArgs& args) {
    // Switches the badge alone. The income figure leaves double income out, so it needs no refresh
    // here.
    if (txtMul) framework::Util::SetExpandActive(txtMul, args.Bool(0));
}

// The shop sends false before it opens and true before it closes, so the settings button is out of
// the way in between.
void TopDataWindow::OnSetBtnSetting(const framework::MsgArgs& args) {
    if (btnSet) framework::Util::SetExpandActive(&btnSet->node(), args.Bool(0));
}

void TopDataWindow::OnShowFlyCoin(const framework::MsgArgs& args) {
    // Senders must pack the arguments in this order: currency type as an integer, start position,
    // number of coins.
    ShowFlyCoin(args.Int(0), args.Vector3(1), args.Int(2));
}

}  // namespace ui
