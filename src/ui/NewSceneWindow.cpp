/*
 * Sells the next world: shows a picture, name and price, and on a tap takes the money, unlocks the
 * world and moves the player there. OnPreOpen fills worldInfo and cost from the world manager; the
 * later steps work from these two values, so they must be set before RefreshAffordable runs. While
 * the window is registered for GoldChange, a change of gold checks again whether the price can be
 * paid. OnUnlockClick repeats that check itself before it spends anything.
 */
#include "ui/NewSceneWindow.h"

#include <string>

#include "monetisation/MyAdManager.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/data/RefWorld.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "ui/UiText.h"

namespace ui {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

// Non-negative remainder, so a world number below 999 still names a theme.
int ThemeNumber(int currentWorld) {
    const int themes = economy::WorldInfo::THEME_COUNT;
    // With three themes, world 999 gives 1, 1000 gives 2, 1001 gives 3 and 1002 gives 1 again. For
    // 998 the first remainder is -1, since C++ keeps the sign; adding 3 makes it 2, which gives
    // theme 3.
    return ((currentWorld - 999) % themes + themes) % themes + 1;
}

}  // namespace

std::string NewSceneWindow::IconName(int currentWorld) { return "World_" + std::to_string(ThemeNumber(currentWorld)); }

std::string NewSceneWindow::NameKey(const economy::WorldInfo* world) {
    return world && world->refWorld ? world->refWorld->WorldName : std::string();
}

void NewSceneWindow::InitCtrl() {
    btnUnlock = FindCtrl<engine::ui::Button>("Root/Bg/btnUnlock");
    txtMoney = FindCtrl<engine::ui::Text>("Root/Bg/btnUnlock/Text");
    txtName = FindCtrl<engine::ui::Text>("Root/Bg/txtName");
    imgNot = FindCtrl("Root/Bg/btnUnlock/Not");
    btnBack = FindCtrl<engine::ui::Button>("Root/Bg/btnBack");
    imgIcon = FindCtrl<engine::ui::Image>("Root/Bg/Mask/imgIcon");
}

void NewSceneWindow::InitBtn() {
    if (btnUnlock) btnUnlock->AddListener([this] { OnUnlockClick(); });
    if (btnBack) btnBack->AddListener([this] { OnBackClick(); });
}

void NewSceneWindow::OnPreOpen() {
    Send::SendMsg(SendType::OnNewSceneOpen, true);
    // Clears the last visit's offer first: without a world manager the window then shows price 0,
    // no name and a dead button.
    worldInfo = nullptr;
    cost = 0;
    int current = economy::WorldMgr::FIRST_WORLD_ID;
    if (economy::WorldMgr::Exists()) {
        const economy::WorldMgr& worlds = economy::WorldMgr::Instance();
        worldInfo = worlds.GetNextWorldInfo();
        cost = worlds.GetUnlockWorldCost();
        current = worlds.currentWorldID();
    }
    SetPlainText(txtMoney, framework::ToolMgr::ACNum(cost, false, 3));
    if (imgIcon) framework::Util::SetSprite(imgIcon, IconName(current), "UI");
    // The city on sale by its name, so the player knows where the purchase leads.
    if (txtName) framework::Util::SetText(txtName, NameKey(worldInfo));
    RefreshAffordable();
}

void NewSceneWindow::OnPreClose() { Send::SendMsg(SendType::OnNewSceneOpen, false); }

void NewSceneWindow::InitMsg() { Send::RegisterMsg(SendType::GoldChange, Handler(this, &NewSceneWindow::OnGoldChange)); }

// The handler must name the same object and method as in InitMsg, or it would not match that
// registration.
void NewSceneWindow::ClearMsg() { Send::UnregisterMsg(SendType::GoldChange, Handler(this, &NewSceneWindow::OnGoldChange)); }

void NewSceneWindow::RefreshAffordable() {
    // A missing world counts as not affordable, so a cost of 0 cannot enable the button.
    const bool affordable = worldInfo && cost <= framework::CurrencyMgr::Instance().Gold();
    if (imgNot) framework::Util::SetExpandActive(imgNot, !affordable);
    if (btnUnlock) btnUnlock->interactable = affordable;
}

void NewSceneWindow::OnBackClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    CloseWindow();
}

void NewSceneWindow::OnUnlockClick() {
    framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
    // Without a next world there is nothing to sell, whatever the price reads.
    if (!worldInfo || currency.Gold() < cost) return;
    // The local pointer keeps the purchase on one world through the calls below, whatever happens
    // to the member meanwhile.
    economy::WorldInfo* world = worldInfo;
    currency.AddCash(-cost);
    world->WorldUnlock();
    CloseWindow();
    if (economy::WorldMgr::Exists()) economy::WorldMgr::Instance().ChangeWorld(world->worldID);
    monetisation::MyAdManager::ShowInterstitialAD();
    framework::SoundMgr::Instance().PlaySound("UP");
}

void NewSceneWindow::OnGoldChange(const framework::MsgArgs& /*args*/) { RefreshAffordable(); }

}  // namespace ui
