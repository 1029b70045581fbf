/*
 * Drives two upgrade cards, one for the fight tornado and one for meteorites, each with a cash
 * button and an ad button. Every purchase handler fetches the fight info afresh, applies the
 * change, redraws the cards, then plays the effects and tells the rest of the game by message. The
 * cash and ad routes differ in payment and checks and then share AfterFightRaise or
 * SendMeteorites. Both of those end the guide hint through AfterPurchase.
 */
#include "combat/screens/StrengthenPanel.h"

#include <string>

#include "combat/boss/BossMgr.h"
#include "combat/fight/TornadoFightInfo.h"
#include "combat/fight/TornadoFightMgr.h"
#include "monetisation/MyAdManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/core/TextFormat.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/GuideMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/settings/SettingsMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/ZarvoMsgTipWindow.h"

namespace combat {

using framework::Send;
using framework::SendType;
using framework::Util;

namespace {

constexpr float kMeteoriteSpeeds[10] = {10.0f, 20.0f, 30.0f, 50.0f, 80.0f, 100.0f, 120.0f, 130.0f, 150.0f, 180.0f};

}  // namespace

StrengthenPanel::StrengthenPanel(engine::Node& panel) : go(&panel), Trans(&panel) {
    // A card that is not found leaves its controls null, and the listeners below are then skipped.
    if (const engine::Node* fightCard = Util::GetChild(go, FIGHT_CARD)) {
        Util::BindControls(*fightCard, {
            {"IconBG/txtLevel", txtFightLevel},
            {"btnUpgrade/txtMoney", txtFightPrice},
            {"txtIncome", txtFightDesc},
            {"btnAD/txtLevel", txtFightUpgradeLevel},
            {"btnUpgrade", btnUpgradeFight},
            {"btnAD", btnFightAD},
            {"btnUpgrade/btngray", grayFight},
            {"btnUpgrade/getCoin/getCoinFX", fightFx},
            {"btnUpgrade/Finger", guideGo},
        });
    }
    if (const engine::Node* meteoriteCard = Util::GetChild(go, METEORITE_CARD)) {
        Util::BindControls(*meteoriteCard, {
            {"IconBG/txtLevel", txtMeteoriteCount},
            {"btnUpgrade/txtMoney", txtMeteoritePrice},
            {"txtIncome", txtMeteoriteDesc},
            {"btnUpgrade", btnMeteorite},
            {"btnAD", btnMeteoriteAD},
            {"btnUpgrade/btngray", grayRotato},
            {"btnUpgrade/getCoin/getCoinFX", rotatoFx},
        });
    }
    aniFightDesc = framework::AnimatorOn(txtFightDesc);
    aniFightUpgrade = framework::AnimatorOn(btnUpgradeFight);
    aniMeteoriteDesc = framework::AnimatorOn(txtMeteoriteDesc);
    aniMeteoriteUpgrade = framework::AnimatorOn(btnMeteorite);

    // The callbacks capture this, so the panel must live as long as its buttons can be clicked.
    if (btnUpgradeFight) btnUpgradeFight->AddListener([this] { OnFightClick(); });
    if (btnFightAD) btnFightAD->AddListener([this] { OnFightADClick(); });
    if (btnMeteorite) btnMeteorite->AddListener([this] { OnMeteoriteClick(); });
    if (btnMeteoriteAD) btnMeteoriteAD->AddListener([this] { OnMeteoriteADClick(); });
}

StrengthenPanel::~StrengthenPanel() { tween.Kill(); }

void StrengthenPanel::OnOpen() {
    SetInfo();
    RefreshButton();
}

// Null when there is no fight manager; callers check info before using it.
void StrengthenPanel::SetInfo() { info = TornadoFightMgr::Exists() ? TornadoFightMgr::Instance().GetCurInfo() : nullptr; }

float StrengthenPanel::GetMeteoriteSpeed(int index) {
    // Boss 4 gives 50. Anything outside 1..10, including the 0 used when there is no boss, gives
    // 100.
    return index >= 1 && index <= 10 ? kMeteoriteSpeeds[index - 1] : 100.0f;
}

void StrengthenPanel::SetPriceText(engine::ui::Text* text, bool isMax, double price) {
    if (!text) return;
    // The maximum is tested first, so a maxed card reads "MAX" whatever its price is.
    if (isMax) {
        Util::SetText(text, "MAX");
    } else if (price <= 0) {
        Util::SetText(text, "Free");
    } else {
        Util::SetText(text, framework::ToolMgr::ACNum(price, false, 3));
    }
}

void StrengthenPanel::RefreshButton() {
    // The world may have changed since the panel opened.
    SetInfo();
    // Without fight info the cards keep what they last showed.
    if (!info) return;
    const bool fightAD = info->CanUpgradeFightAD();
    const bool meteoriteAD = info->CanMeteoriteAD();
    // Each card shows either its ad button or its cash button, so the two visibilities must stay
    // opposites.
    framework::SetVisible(btnFightAD, fightAD);
    framework::SetVisible(btnUpgradeFight, !fightAD);
    framework::SetVisible(btnMeteoriteAD, meteoriteAD);
    framework::SetVisible(btnMeteorite, !meteoriteAD);
    framework::SetVisible(grayFight, !info->CanUpgradeFight());
    framework::SetVisible(grayRotato, !info->CanUpgradeMeteorite());

    if (txtFightLevel) Util::SetText(txtFightLevel, "LV:{0}", {info->FightLevel()});
    // These counts match what the buttons send: five from SuccessMeteorite, one from
    // OnMeteoriteClick.
    if (txtMeteoriteCount) Util::SetText(txtMeteoriteCount, meteoriteAD ? "x5" : "x1");
    SetPriceText(txtFightPrice, info->IsMaxFightLevel(), info->GetFightPrice());
    SetPriceText(txtMeteoritePrice, info->IsMaxMeteoriteLevel(), info->GetMeteoritePrice());
    if (txtFightDesc) {
        // The coloured part is formatted first and then put into the sentence, so an attack of 12
        // appears as a green +12.
        const std::string bonus = framework::FormatText("<color=#13CD00>+{0}</color>", {info->GetAttack()});
        Util::SetText(txtFightDesc, "Attack is increased.\u200B\u200B{0}", {bonus});
    }
    if (txtFightUpgradeLevel) Util::SetText(txtFightUpgradeLevel, "level+{0}", {info->CanUpgradeFightADLevel()});
    if (txtMeteoriteDesc) Util::SetText(txtMeteoriteDesc, meteoriteAD ? "Summon five meteorites" : "Summon a meteorite");
}

void StrengthenPanel::Guide() {
    // The finger is offered until AfterPurchase sets the flag; a purchase on either card does
    // that.
    if (!framework::GuideMgr::Instance().GuideUpgradeTornado()) framework::SetVisible(guideGo, true);
}

void StrengthenPanel::SetActive(bool active) { framework::SetVisible(go, active); }

void StrengthenPanel::Move(engine::Vec3 position) {
    tween.Kill();
    tween = engine::tween::Move(go, position, MOVE_TIME);
}

void StrengthenPanel::SetPos(engine::Vec3 position) {
    // A move still running would carry the panel away from the position set here.
    tween.Kill();
    tween = {};
    go->SetPosition(position);
}

// Plays the state the animator is already in once more, so quick repeated purchases each replay
// it. It is enabled first in case it was switched off.
void StrengthenPanel::RestartAnimation(engine::Animator* animator) {
    if (!animator) return;
    animator->SetEnabled(true);
    const std::string state(animator->CurrentState());
    animator->Play(state, 0);
}

void StrengthenPanel::AfterPurchase() {
    framework::SetVisible(guideGo, false);
    framework::GuideMgr::Instance().SetGuideUpgradeTornado(true);
}

void StrengthenPanel::OnFightClick() {
    SetInfo();
    // Asked again at click time, since cash or the world may have changed after the buttons were
    // drawn.
    if (!info || !info->CanUpgradeFight()) return;
    // The price is read before the upgrade, because the raised info may quote a different one.
    framework::CurrencyMgr::Instance().AddCash(-info->GetFightPrice());
    info->UpgradeFight(false);
    RefreshButton();
    if (fightFx) fightFx->Play();
    AfterFightRaise();
}

void StrengthenPanel::AfterFightRaise() {
    RestartAnimation(aniFightDesc);
    RestartAnimation(aniFightUpgrade);
    AfterPurchase();
    // Sent after the info has been raised, so receivers read the new level.
    Send::SendMsg(SendType::FightTornadoUpgrade);
    framework::SoundMgr::Instance().PlaySound("UP");
    framework::SettingsMgr::Instance().PlayVibrate();
}

void StrengthenPanel::OnFightADClick() {
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The upgrade waits for the reward callback, which captures this, so the panel must still
    // exist when the ad finishes.
    monetisation::MyAdManager::ShowRewardAD(FIGHT_AD, [this] { SuccessFightAD(); });
}

void StrengthenPanel::SuccessFightAD() {
    // The world may have changed while the ad ran, so the info is fetched again. No cash is taken
    // and CanUpgradeFight is not asked on this route.
    SetInfo();
    if (!info) return;
    info->UpgradeFight(true);
    RefreshButton();
    AfterFightRaise();
}

void StrengthenPanel::OnMeteoriteClick() {
    SetInfo();
    if (!info || !info->CanUpgradeMeteorite()) return;
    // Charged before SummonMeteorite for the same reason as the fight price: the summon may change
    // what GetMeteoritePrice returns.
    framework::CurrencyMgr::Instance().AddCash(-info->GetMeteoritePrice());
    info->SummonMeteorite();
    RefreshButton();
    if (rotatoFx) rotatoFx->Play();
    SendMeteorites(1);
}

void StrengthenPanel::OnMeteoriteADClick() {
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    monetisation::MyAdManager::ShowRewardAD(METEORITE_AD, [this] { SuccessMeteorite(); });
}

void StrengthenPanel::SuccessMeteorite() {
    SetInfo();
    if (!info) return;
    // Recorded as a single summon, although five meteorites are sent.
    info->SummonMeteorite();
    RefreshButton();
    SendMeteorites(5);
}

// The common end of both meteorite routes; count affects the message alone, so one meteorite and
// five get the same animation, sound and vibration.
void StrengthenPanel::SendMeteorites(int count) {
    RestartAnimation(aniMeteoriteDesc);
    RestartAnimation(aniMeteoriteUpgrade);
    AfterPurchase();
    const BossInfo* boss = BossMgr::Instance().GetCurBossInfo();
    const int index = boss ? boss->Index : 0;
    // The message carries a zero-based boss index but the speed is looked up with the one-based
    // one. Boss 3 sends 2 and speed 30; with no boss it sends -1 and speed 100.
    Send::SendMsg(SendType::SummonMeteorite, count, index - 1, GetMeteoriteSpeed(index));
    framework::SoundMgr::Instance().PlaySound("UP");
    framework::SettingsMgr::Instance().PlayVibrate();
}

}  // namespace combat
