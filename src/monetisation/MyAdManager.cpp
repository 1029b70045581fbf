/*
 * Decides for each advert request whether to show it, skip it or refuse it. The permanent removal
 * flag is held in memory and mirrored in the local save, while NotAdsMgr supplies the limited
 * ad-free period, the daily counters and the offer. Init has to run before the flag means
 * anything, since it starts out false. Rewarded requests pass the daily limit, then the ad-free
 * shortcut, then the readiness check, and both paying paths share one success function.
 */
#include "monetisation/MyAdManager.h"

#include <string_view>
#include <utility>

#include "engine/services/Services.h"
#include "framework/core/Singleton.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/NotAdsMgr.h"

namespace monetisation {

// The facade is static for its callers; its one flag lives here so tests can reset it.
class MyAdManagerState : public framework::Singleton<MyAdManagerState> {
public:
    static constexpr std::string_view REMOVE_AD_KEY = "REMOVE_NO_KEY";
    static constexpr std::string_view kWaitingKey = "Waiting to refresh!";
    // Any other stored number, 0 included, means the removal was never bought.
    static constexpr int kRemoved = 1;
    static constexpr int kNotRemoved = -1;

    bool m_isRemoveAD = false;
};

void MyAdManager::Init() {
    MyAdManagerState::Instance().m_isRemoveAD =
        framework::LocalSave::GetInt(MyAdManagerState::REMOVE_AD_KEY, MyAdManagerState::kNotRemoved) ==
        MyAdManagerState::kRemoved;
}

bool MyAdManager::IsRemoveAD() { return MyAdManagerState::Instance().m_isRemoveAD; }

void MyAdManager::SetIsRemoveAD(bool removed) {
    MyAdManagerState::Instance().m_isRemoveAD = removed;
    framework::LocalSave::SetInt(MyAdManagerState::REMOVE_AD_KEY,
                                 removed ? MyAdManagerState::kRemoved : MyAdManagerState::kNotRemoved);
}

bool MyAdManager::RemoveCheck() { return IsRemoveAD() || NotAdsMgr::Instance().limitNotAds(); }

void MyAdManager::ShowInterstitialAD() {
    if (RemoveCheck()) return;
    engine::IAdvertService& adverts = engine::Services::Instance().Adverts();
    // The service decides whether one may be shown now (pacing); only an allowed one counts
    // towards the offer.
    const bool allowed = adverts.IsInterstitialReady();
    adverts.ShowInterstitial("", [] {});
    if (allowed) NotAdsMgr::Instance().ShowPush();
}

bool MyAdManager::IsRewardADReady() {
    return RemoveCheck() || engine::Services::Instance().Adverts().IsRewardedReady();
}

void MyAdManager::ShowRewardAD(AdType type, std::function<void()> done, std::function<void()> failed) {
    // Checked ahead of the ad-free shortcut, so players who skip adverts are held to the daily
    // limit too. Neither callback runs here.
    if (NotAdsMgr::Instance().IsMaxRewardPlusCount(type)) {
        framework::ZarvoMsgTipWindow::ShowTip(MyAdManagerState::kWaitingKey);
        return;
    }
    auto success = [type, done = std::move(done)] {
        if (done) done();
        // Counted after the reward is paid, so `done` still sees the old count; types that are not
        // rationed are ignored there.
        NotAdsMgr::Instance().AddRewardPlusCount(type, 1);
    };
    if (RemoveCheck()) {
        success();
        return;
    }
    engine::IAdvertService& adverts = engine::Services::Instance().Adverts();
    if (!adverts.IsRewardedReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    adverts.ShowRewarded(AdTypeName(type), [success = std::move(success), failed = std::move(failed)](bool rewarded) {
        if (rewarded) {
            success();
        } else if (failed) {
            failed();
        }
    });
    // Runs as soon as the request returns, whether or not the video is watched to its end.
    NotAdsMgr::Instance().ShowPush();
}

}  // namespace monetisation
