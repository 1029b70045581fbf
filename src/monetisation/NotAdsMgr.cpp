/*
 * Keeps the limited ad-free period, the daily video counters and the progress towards the no-ads
 * offer, writing each change to the local save. The period is two stamps in seconds, its purchase
 * and its end, plus the latest clock reading seen; limitNotAds combines the flag set by
 * CheckLimitTime with a fresh look at the clock. Counters live in the save alone and are read anew
 * on each query. Init loads the fields before it evaluates them, and bus messages then drive the
 * daily reset and the offer's progress.
 */
#include "monetisation/NotAdsMgr.h"

#include <algorithm>
#include <limits>

#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/TimeMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"

namespace monetisation {

using framework::LocalSave;
using framework::Send;
using framework::SendType;

void NotAdsMgr::Init() {
    m_LastRemoveADTime = LocalSave::GetLong(LAST_REMOVE_AD_TIME_KEY, 0);
    m_RemoveADTime = LocalSave::GetLong(REMOVE_AD_TIME_KEY, 0);
    m_clockSeen = LocalSave::GetLong(REMOVE_AD_CLOCK_SEEN_KEY, 0);
    m_notAdsPushCount = LocalSave::GetInt(NOT_ADS_PUSH_KEY, 0);
    // Only a bought period needs the mark; a start-up without one leaves the save as it was.
    if (m_RemoveADTime > 0) NoteClock(Now());
    // Needs the stamps loaded above. The flag starts out false, so a stored period whose end still
    // lies ahead is announced from here, and listeners must be registered earlier to hear it.
    CheckLimitTime();
    InitMsg();
}

void NotAdsMgr::InitMsg() {
    Send::RegisterMsg(SendType::DayGoby, framework::Handler(this, &NotAdsMgr::ResetRewardPlusCount));
    Send::RegisterMsg(SendType::AddNotAdsPushCount, framework::Handler(this, &NotAdsMgr::OnAddNotAdsPushCount));
}

void NotAdsMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::DayGoby, framework::Handler(this, &NotAdsMgr::ResetRewardPlusCount));
    Send::UnregisterMsg(SendType::AddNotAdsPushCount, framework::Handler(this, &NotAdsMgr::OnAddNotAdsPushCount));
}

int64_t NotAdsMgr::Now() { return framework::TimeMgr::Instance().GetTimeStamp(); }

// The end of the period is not tested here: the flag drops only when CheckLimitTime runs again.
bool NotAdsMgr::limitNotAds() const { return m_limitNotAds && Now() >= CountsFrom(); }

void NotAdsMgr::NoteClock(int64_t now) {
    // The mark moves forward only: with 1000 stored, a reading of 900 changes nothing, and
    // limitNotAds stays false until the clock reads 1000.
    if (now <= m_clockSeen) return;
    m_clockSeen = now;
    LocalSave::SetLong(REMOVE_AD_CLOCK_SEEN_KEY, now);
}

// Compared, not subtracted: a damaged save may hold any 64-bit stamp.
void NotAdsMgr::CheckLimitTime() {
    const bool running = m_RemoveADTime > Now();
    if (limitNotAds() == running) return;
    m_limitNotAds = running;
    Send::SendMsg(SendType::LimitNotAdMsg);
}

void NotAdsMgr::SetLimit(int days) {
    m_LastRemoveADTime = Now();
    // Counted from now, so time left of an earlier period is replaced, not added to. Seven days
    // give 7 * 86400 = 604800 seconds.
    m_RemoveADTime = m_LastRemoveADTime + days * kSecondsPerDay;
    LocalSave::SetLong(LAST_REMOVE_AD_TIME_KEY, m_LastRemoveADTime);
    LocalSave::SetLong(REMOVE_AD_TIME_KEY, m_RemoveADTime);
    // The purchase is made on the clock as it reads now, even if an earlier start saw it later.
    m_clockSeen = m_LastRemoveADTime;
    LocalSave::SetLong(REMOVE_AD_CLOCK_SEEN_KEY, m_clockSeen);
    CheckLimitTime();
}

int64_t NotAdsMgr::GetLimitTime() const {
    const int64_t now = Now();
    if (now < CountsFrom() || m_RemoveADTime <= now) return 0;
    // In unsigned arithmetic, so that no stamp of a damaged save can overflow the difference.
    const uint64_t left = static_cast<uint64_t>(m_RemoveADTime) - static_cast<uint64_t>(now);
    return static_cast<int64_t>(std::min<uint64_t>(left, std::numeric_limits<int64_t>::max()));
}

bool NotAdsMgr::IsRationed(AdType type) {
    return std::find(limitRewardADList.begin(), limitRewardADList.end(), type) != limitRewardADList.end();
}

std::string NotAdsMgr::RewardPlusKey(AdType type) { return LocalSave::Key(REWARD_PLUS_KEY, AdTypeName(type)); }

int NotAdsMgr::GetRewardPlusCount(AdType type) const { return LocalSave::GetInt(RewardPlusKey(type), 0); }

void NotAdsMgr::AddRewardPlusCount(AdType type, int n) {
    if (!IsRationed(type)) return;
    // No cap is applied, so the count may pass the limit; GetRemainRemoveADTime turns a count of
    // 12 into 0, not -2.
    LocalSave::SetInt(RewardPlusKey(type), GetRewardPlusCount(type) + n);
    Send::SendMsg(SendType::ADTimeChange);
}

bool NotAdsMgr::IsMaxRewardPlusCount(AdType type) const {
    return IsRationed(type) && GetRewardPlusCount(type) >= MaxRewardPlusCount;
}

int NotAdsMgr::GetRemainRemoveADTime(AdType type) const {
    if (!IsRationed(type)) return 0;
    return std::max(0, MaxRewardPlusCount - GetRewardPlusCount(type));
}

void NotAdsMgr::ResetRewardPlusCount(const framework::MsgArgs& /*args*/) {
    for (AdType type : limitRewardADList) LocalSave::SetInt(RewardPlusKey(type), 0);
    // Sent after the loop, so that listeners read zeros for every rationed type.
    Send::SendMsg(SendType::RewadPlusCountChange);
}

void NotAdsMgr::OnAddNotAdsPushCount(const framework::MsgArgs& /*args*/) { SetNotAdsPushCount(m_notAdsPushCount + 1); }

void NotAdsMgr::SetNotAdsPushCount(int count) {
    m_notAdsPushCount = count;
    LocalSave::SetInt(NOT_ADS_PUSH_KEY, count);
}

void NotAdsMgr::ShowPush() {
    if (limitNotAds() || m_notAdsPushCount < kPushesPerOffer) return;
    // The surplus is kept: a count of 3 opens the offer and leaves 1 towards the next.
    SetNotAdsPushCount(m_notAdsPushCount - kPushesPerOffer);
    // The offer window belongs to the shop screens above this folder.
    framework::WindowMgr::Instance().OpenWindow(NOT_ADS_WINDOW);
}

}  // namespace monetisation
