#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"
#include "monetisation/AdType.h"

namespace monetisation {

// The limited ad-free period, the daily counters of the rationed videos and the progress towards
// the next no-ads offer.
class NotAdsMgr : public framework::Singleton<NotAdsMgr> {
public:
    static constexpr std::string_view LAST_REMOVE_AD_TIME_KEY = "Last_Remove_AD_Time";
    static constexpr std::string_view REMOVE_AD_TIME_KEY = "Remove_AD_Time";
    // The latest clock reading seen since the limited period was bought, as decimal text.
    static constexpr std::string_view REMOVE_AD_CLOCK_SEEN_KEY = "Remove_AD_Clock_Seen";
    static constexpr std::string_view NOT_ADS_PUSH_KEY = "NotAdsPush";
    static constexpr std::string_view REWARD_PLUS_KEY = "Reward_Plus_";
    static constexpr std::string_view NOT_ADS_WINDOW = "NotAdsWindow";
    static constexpr std::string_view RemainFormat_Ads = "number of ads {0}";
    static constexpr int MaxRewardPlusCount = 10;
    static constexpr int64_t SevenDay = 604800;
    static constexpr int64_t kSecondsPerDay = 86400;
    // The push counter an offer costs: every second eligible purchase brings one.
    static constexpr int kPushesPerOffer = 2;
    static constexpr std::array<AdType, 2> limitRewardADList = {AdType::Spin, AdType::UpgradeResearch};

    // Reads the stored period and push counter and starts listening for the day change and for
    // eligible purchases.
    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    // The limited period is running, and the clock reads neither earlier than its purchase nor
    // earlier than a start-up that has seen the clock later: turning the clock back never adds
    // ad-free time, it only pauses the period until the clock has caught up.
    bool limitNotAds() const;
    bool CanSkipAD() const { return limitNotAds(); }
    // Recomputes the running state from the end of the period, announcing a change.
    void CheckLimitTime();
    // Starts a period of `days` from now (the limited ad-free purchase).
    void SetLimit(int days);
    // Seconds left of the period: never below 0, never more than was bought, and 0 while the
    // period is off because the clock was turned back.
    int64_t GetLimitTime() const;

    static bool IsRationed(AdType type);
    static std::string RewardPlusKey(AdType type);
    int GetRewardPlusCount(AdType type) const;
    void AddRewardPlusCount(AdType type, int n);
    bool IsMaxRewardPlusCount(AdType type) const;
    // Videos of the type left today; 0 for a type that is not rationed.
    int GetRemainRemoveADTime(AdType type) const;

    void ResetRewardPlusCount(const framework::MsgArgs& args);
    void OnAddNotAdsPushCount(const framework::MsgArgs& args);
    // Opens the no-ads offer once enough eligible purchases have come together.
    void ShowPush();

    int64_t LastRemoveADTime() const { return m_LastRemoveADTime; }
    int64_t RemoveADTime() const { return m_RemoveADTime; }
    int64_t ClockSeen() const { return m_clockSeen; }
    int NotAdsPushCount() const { return m_notAdsPushCount; }

private:
    static int64_t Now();
    void SetNotAdsPushCount(int count);
    void NoteClock(int64_t now);
    // The earliest clock reading at which the period may count: its purchase, or later.
    int64_t CountsFrom() const { return m_clockSeen > m_LastRemoveADTime ? m_clockSeen : m_LastRemoveADTime; }

    int64_t m_LastRemoveADTime = 0;
    int64_t m_RemoveADTime = 0;
    int64_t m_clockSeen = 0;
    bool m_limitNotAds = false;
    int m_notAdsPushCount = 0;
};

}  // namespace monetisation
