#include "economy/OfflineMgr.h"

#include <algorithm>
#include <limits>
#include <string>

#include "economy/OfflineWindow.h"
#include "engine/Log.h"
#include "framework/bus/Send.h"
#include "framework/managers/TimeMgr.h"
#include "framework/save/LocalSave.h"

namespace economy {

namespace {

// to - from, held at the 64-bit ends instead of overflowing: a damaged save or a clock set
// absurdly far may hold any stamp.
int64_t OfflineSecondsBetween(int64_t from, int64_t to) {
    constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
    const uint64_t apart = to >= from ? static_cast<uint64_t>(to) - static_cast<uint64_t>(from)
                                      : static_cast<uint64_t>(from) - static_cast<uint64_t>(to);
    const int64_t held = static_cast<int64_t>(std::min(apart, kMax));
    return to >= from ? held : -held;
}

}  // namespace

// The stored time counts as a leave: it was written when an earlier run was left or closed.
void OfflineMgr::Init() {
    m_offlineDate = framework::LocalSave::GetLong(OFFLINE_DATE_KEY, 0);
    m_away = true;
    hasInit = true;
}

void OfflineMgr::SetOfflineDate(int64_t value) {
    m_offlineDate = value;
    framework::LocalSave::SetLong(OFFLINE_DATE_KEY, value);
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit) return;
    if (!pause) {
        OnBack();
        return;
    }
    SetOfflineDate(framework::TimeMgr::Instance().GetTimeStamp(true));
    m_away = true;
}

int64_t OfflineMgr::TimeAway(int64_t now) const {
    // A stamp at or below 0 is no moment the game ever stored (0 is "never left").
    if (m_offlineDate <= 0) return 0;
    return OfflineSecondsBetween(m_offlineDate, now);
}

// The clock may have been set back behind the stored stamp: such an absence is negative, is
// announced as none and opens nothing, and the new stamp replaces the one from the future.
void OfflineMgr::OnBack() {
    const int64_t now = framework::TimeMgr::Instance().GetTimeStamp(true);
    const int64_t off = m_away ? TimeAway(now) : 0;
    m_away = false;
    engine::Log::Info(std::string(OFF_TIME_LOG) + std::to_string(off));
    SetOfflineDate(now);
    framework::Send::SendMsg(framework::SendType::OfflineTimeGain, std::max<int64_t>(off, 0));
    if (off >= showWindowTime) OfflineWindow::OpenWindow(maxOffTime);
}

}  // namespace economy
