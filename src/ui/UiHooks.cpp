#include "ui/UiHooks.h"

#include <string>
#include <utility>

#include "camera/CameraMgr.h"
#include "camera/CoinCountProxy.h"
#include "camera/FxCoinProxy.h"
#include "combat/TornadoFightMgr.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "framework/pool/ObjectPool.h"
#include "framework/ui/WindowMgr.h"

namespace ui::hooks {

// combat: the current world's fight tornado can buy its next level.
bool FightTornadoCanUpgrade() {
    if (!combat::TornadoFightMgr::Exists()) return false;
    const combat::TornadoFightInfo* info = combat::TornadoFightMgr::Instance().GetCurInfo();
    return info && info->CanUpgradeFight();
}

// combat: the advert fight tornado is striking.
bool FightTornadoADActive() { return combat::TornadoFightMgr::Exists() && combat::TornadoFightMgr::Instance().FightTornadoAD; }

void CameraOnChangeUpgrade(bool isUp, bool isSmooth, bool resetRot) {
    if (camera::CameraMgr::Exists()) camera::CameraMgr::Instance().OnChangeUpgrade(isUp, isSmooth, resetRot);
}

bool CameraViewLocked() { return camera::CameraMgr::Exists() && camera::CameraMgr::Instance().LockView; }

void StartCoinCount(engine::Node& coin, double amount, std::function<void()> done) {
    camera::CoinCountProxy* proxy = coin.GetOrAddComponent<camera::CoinCountProxy>();
    proxy->SetData(amount, [done = std::move(done)](camera::CoinCountProxy*) {
        if (done) done();
    });
}

void ClearCoinCount(engine::Node& coin) {
    if (camera::CoinCountProxy* proxy = coin.GetComponent<camera::CoinCountProxy>()) {
        proxy->ClearData();
        return;
    }
    framework::ObjectPool::Instance().Recycle(&coin);
}

void StartFlyCoin(engine::Node& fx, std::string_view icon, engine::Vec3 from, engine::Vec3 to) {
    camera::FxCoinProxy* proxy = fx.GetOrAddComponent<camera::FxCoinProxy>();
    proxy->SetSpeed(kFlyCoinRotSpeed, kFlyCoinSpeed);
    proxy->SetData(icon);
    proxy->Spawn(from, to, kFlyCoinRadius, kFlyCoinSize);
}

// The screens below open by name; each owner replaces the name with its class
// (WindowMgr::OpenWindow<SpinWindow>()) when it arrives.
void OpenSpinWindow() { framework::WindowMgr::Instance().OpenWindow("SpinWindow"); }
void OpenResearchWindow() { framework::WindowMgr::Instance().OpenWindow("UpgradeWindow"); }
void OpenShopWindow() { framework::WindowMgr::Instance().OpenWindow("ShopWindow"); }
void CloseShopWindow() { framework::WindowMgr::Instance().CloseWindow("ShopWindow"); }
// fly rewards: FlyRewardWindow with the reward type TornadoAD and no gold.
void OpenTornadoADRewardWindow() { framework::WindowMgr::Instance().OpenWindow("FlyRewardWindow"); }

// monetisation: the game's advert facade (reward counts, ad-free time) once it exists; until
// then the advert service itself.
bool IsRewardedReady() { return engine::Services::Instance().Adverts().IsRewardedReady(); }

void ShowRewarded(std::string_view placement, std::function<void()> onSuccess) {
    engine::Services::Instance().Adverts().ShowRewarded(placement, [onSuccess = std::move(onSuccess)](bool rewarded) {
        if (rewarded && onSuccess) onSuccess();
    });
}

void ShowInterstitial() {
    engine::IAdvertService& adverts = engine::Services::Instance().Adverts();
    if (adverts.IsInterstitialReady()) adverts.ShowInterstitial("", [] {});
}

}  // namespace ui::hooks
