/*
 * Presents one rewarded-video offer at a time and pays it out from the video's callback. Open
 * brings the window up and passes the offer to OpenWindow, which stores it before the two refresh
 * methods read it to fill texts, pictures and buttons. A press on an offer button starts the
 * video, and its callback puts the offer back in place and runs SuccessAD, which adds cash or
 * sends a bus message and then closes the window. The stored type is the shared state that picks
 * wording, button, advert type and payout.
 */
#include "ui/FlyRewardWindow.h"

#include <string_view>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "ui/UiText.h"

namespace ui {

namespace {

// The views point at string literals and constants, so a look can be returned by value without
// owning its text. Text built at run time would need real strings here.
struct FlyRewardLook {
    std::string_view title;
    std::string_view desc;
    std::string_view icon;
};

// The buff's text carries zero-width spaces on both sides, as its language row is keyed.
constexpr std::string_view kTornadoDesc = "\u200B\u200BHelp destroy the obstacles for 3 min!\u200B\u200B";
constexpr std::string_view kBoostDouble = "money5";

FlyRewardLook LookOf(FlyRewardType type) {
    switch (type) {
        case FlyRewardType::Coin: return {"Free Cash", "COLLECT FREE CASH!", "coin_35"};
        case FlyRewardType::AutoCollect: return {"Auto Collect", "AUTO COLLECT IN ALL FACTORIES FOR 10 MIN!", "Bonus_5B"};
        case FlyRewardType::Boost: return {"Speed Boost", "SPEED UP YOUR TORNADO FOR 5 MIN!", "energy"};
        case FlyRewardType::DoubleIncome: return {"Income X2", "INCOME X2 FOR 5 MIN!", "energy"};
        case FlyRewardType::TornadoAD: return {"Buff", kTornadoDesc, "WhirlwindADIcon"};
    }
    // A value outside the enum ends up here and gives three empty views.
    return {};
}

// Visibility is switched on nodes while the members are components, and a control that was not
// bound becomes a null node instead of being dereferenced.
engine::Node* NodeOfCtrl(engine::Component* component) { return component ? &component->node() : nullptr; }

}  // namespace

void FlyRewardWindow::InitCtrl() {
    // The paths have to match the node names in the window's layout, and some differ from the
    // member they fill: btnDoubleIncome sits on the node btnAutoCollect, and imgIcon and imgDouble
    // differ only in Image_Tornado against icon_Tornado.
    framework::Util::BindControls(node(), {
        {"Root/BG", bg},
        {"Root/BG/btnClose", btnClose},
        {"Root/BG/title", txtTitle},
        {"Root/BG/BG/Image_Tornado", imgIcon},
        {"Root/BG/BG/icon_Tornado", imgDouble},
        {"Root/BG/Text (1)", txtDesc},
        {"Root/BG/BG/txtCount", txtReward},
        {"Root/BG/BG/txtCount (1)", txtIncome},
        {"Root/BG/btnCollect", btnCollect},
        {"Root/BG/btnBoost", btnBoost},
        {"Root/BG/btnAutoCollect", btnDoubleIncome},
    });
}

// Hooked once when the window is loaded, so reopening it never adds a second listener.
void FlyRewardWindow::InitBtn() {
    if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
    // The three offer buttons share a handler because the offer is read from curRewardType, not
    // from the button that was pressed.
    if (btnCollect) btnCollect->AddListener([this] { OnAdClick(); });
    if (btnBoost) btnBoost->AddListener([this] { OnAdClick(); });
    if (btnDoubleIncome) btnDoubleIncome->AddListener([this] { OnAdClick(); });
}

void FlyRewardWindow::Open(FlyRewardType type, double reward, double reward2) {
    framework::WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
    // The instance is asked for after the open call, and without one the offer is dropped.
    if (FlyRewardWindow* window = Instance()) window->OpenWindow(type, reward, reward2);
}

void FlyRewardWindow::OpenWindow(FlyRewardType type, double rewardValue, double reward2Value) {
    // The fields come first because both refreshes read them. On a window that is already open,
    // this replaces the earlier offer.
    curRewardType = type;
    reward = rewardValue;
    reward2 = reward2Value;
    RefreshTexts();
    RefreshButtons();
    framework::SoundMgr::Instance().PlaySound("click");
}

void FlyRewardWindow::RefreshTexts() {
    // Coin and TornadoAD go without the reward text and the second picture. A Boost offer gives
    // plain = false, so both show while the income text stays hidden.
    const bool plain = curRewardType == FlyRewardType::Coin || curRewardType == FlyRewardType::TornadoAD;
    framework::SetVisible(NodeOfCtrl(txtReward), !plain);
    framework::SetVisible(NodeOfCtrl(imgDouble), !plain);
    framework::SetVisible(NodeOfCtrl(txtIncome), curRewardType == FlyRewardType::Coin);
    const FlyRewardLook look = LookOf(curRewardType);
    framework::Util::SetText(txtTitle, look.title);
    framework::Util::SetText(txtDesc, look.desc);
    if (imgIcon) framework::Util::SetSprite(imgIcon, look.icon, "UI");
    // Coin is the one type that shows txtIncome, so the amount is formatted for it alone.
    if (curRewardType == FlyRewardType::Coin) SetPlainText(txtIncome, framework::ToolMgr::ACNum(reward, false, 3));
    if (curRewardType == FlyRewardType::Boost && imgDouble) framework::Util::SetSprite(imgDouble, kBoostDouble, "UI");
}

void FlyRewardWindow::RefreshButtons() {
    const bool collect = curRewardType == FlyRewardType::Coin || curRewardType == FlyRewardType::TornadoAD;
    // The three conditions exclude each other, so at most one offer button is visible.
    framework::SetVisible(NodeOfCtrl(btnCollect), collect);
    framework::SetVisible(NodeOfCtrl(btnBoost), curRewardType == FlyRewardType::Boost);
    framework::SetVisible(NodeOfCtrl(btnDoubleIncome), curRewardType == FlyRewardType::DoubleIncome);
}

monetisation::AdType FlyRewardWindow::AdTypeOf(FlyRewardType type) {
    switch (type) {
        case FlyRewardType::Boost: return monetisation::AdType::DoubleSpeed;
        case FlyRewardType::DoubleIncome: return monetisation::AdType::DoubleIncome;
        case FlyRewardType::TornadoAD: return monetisation::AdType::FightTornado;
        // Coin has no case of its own and gets its advert type here.
        default: return monetisation::AdType::FreeGold;
    }
}

void FlyRewardWindow::OnCloseClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    CloseWindow();
}

void FlyRewardWindow::OnAdClick() {
    // Without a ready video the player gets a tip and the window stays open, so the same offer can
    // be tried again.
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video may end after the window was reopened for another offer: the player is paid for
    // the offer he watched it for.
    const FlyRewardType type = curRewardType;
    const double amount = reward;
    // SuccessAD takes no arguments and reads the members, so the captured copies are written back
    // first. If a Coin offer of 500 is replaced by a Boost offer before the callback, the player
    // still gets 500 cash.
    monetisation::MyAdManager::ShowRewardAD(AdTypeOf(type), [this, type, amount] {
        curRewardType = type;
        reward = amount;
        SuccessAD();
    });
}

void FlyRewardWindow::SuccessAD() {
    using framework::Send;
    using framework::SendType;
    switch (curRewardType) {
        case FlyRewardType::Coin: {
            framework::CurrencyMgr::Instance().AddCash(reward);
            // The flight starts at the background, or at the window's own node when bg was not
            // bound. The cash has been added by then, and the number of coins sent is the fixed
            // 10, whatever the amount.
            const engine::Vec3 from = framework::UiFlyPoint(bg ? *bg : node());
            Send::SendMsg(SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Cash), from, kFlyCoinCount);
            break;
        }
        case FlyRewardType::Boost:
        // The enum's number is the message's payload: Boost sends 2 and DoubleIncome sends 3, so
        // renumbering the enum changes what the receivers get.
        case FlyRewardType::DoubleIncome: Send::SendMsg(SendType::OnStartADTime, static_cast<int>(curRewardType)); break;
        case FlyRewardType::TornadoAD: Send::SendMsg(SendType::AddFightTornadoAD); break;
        case FlyRewardType::AutoCollect: break;
    }
    framework::SoundMgr::Instance().PlaySound("UP");
    CloseWindow();
}

}  // namespace ui
