#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/Singleton.h"

namespace economy {

// Remembers when the player left the game and, when they come back after at least
// showWindowTime seconds, offers a fixed offline reward of maxOffTime seconds of income through
// the offline window.
class OfflineMgr : public framework::Singleton<OfflineMgr> {
public:
    static constexpr std::string_view OFFLINE_DATE_KEY = "OfflineDate";
    static constexpr std::string_view OFF_TIME_LOG = "OffTime :";

    // Reads the stored time of leaving; a text that is no whole number reads as 0 (never left).
    void Init();
    void Clear() {}

    // The player left (true: the time is stored) or came back (false: the absence is measured,
    // announced as OfflineTimeGain and, when long enough, rewarded). Ignored before Init.
    void OnPause(bool pause);

    // UTC seconds of the last time the player left; 0 for never.
    int64_t OfflineDate() const { return m_offlineDate; }
    // Keeps it and stores it as decimal text.
    void SetOfflineDate(int64_t value);
    bool HasInit() const { return hasInit; }

    int maxOffTime = 100;
    int showWindowTime = 300;

private:
    void OnBack();
    // Seconds since the stored leave; 0 when there is no leave to measure from, negative when the
    // clock was set back behind it.
    int64_t TimeAway(int64_t now) const;

    int64_t m_offlineDate = 0;
    bool hasInit = false;
    // A leave that no return has measured yet. Without it, a second "back" after a clock set back
    // and put right again would measure the same absence twice.
    bool m_away = false;
};

}  // namespace economy
