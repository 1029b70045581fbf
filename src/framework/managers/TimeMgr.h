#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Singleton.h"
#include "framework/save/DateTime.h"

namespace framework {

// The game's clock: UTC time stamps, the local calendar day (announcing DayGoby when it
// changes), the count of play minutes and the once-a-second countdown to the next day.
// Every reading of "now" goes through the system service's UTC clock; local dates come from
// it through the C library's time zone.
class TimeMgr : public engine::Singleton<TimeMgr> {
public:
    static constexpr std::string_view COUNT_MINUTE_KEY = "CountMinute";
    static constexpr std::string_view LAST_DATE_TIME_KEY = "LAST_DATE_TIME";
    static constexpr std::string_view TODAY_FIRST_OPEN_TIME_KEY = "TodayFirstOpenTime";

    // Reads the stored clock values, checks for a new day and reports the hours since the
    // first start of today ("OpenGameIntervalHour", never negative).
    void Init();
    void Clear() {}
    // Every frame while the battle runs: RefreshRewardPlusTime once a second, a play minute
    // (and a day check) every 60 s. A frame time that is no number or negative is skipped.
    void Update(float deltaTime);
    // Announces DayGoby when today is a later day than the last day seen. A clock turned back
    // gives a negative count and stays quiet until the day after the stored one.
    void CheckDayInterval();

    // UTC since 1970-01-01: seconds when `seconds` is true, else milliseconds.
    int64_t GetTimeStamp(bool seconds = true) const;
    // The same for a local date and time.
    static int64_t GetTimeStamp(const DateTime& localTime, bool seconds);
    // The local date and time, "12/18/2026 3:04:05 PM".
    std::string GetTimeDesc() const;
    // The time left until the next local midnight, "hh:mm:ss" (hours 00..23).
    std::string GetNexDayIntervalDes() const;

    DateTime Now() const;
    DateTime Today() const { return Now().Date(); }

    const DateTime& LastDateTime() const { return m_lastDateTime; }
    void SetLastDateTime(const DateTime& value);
    int CountMinute() const { return m_countMinute; }
    void SetCountMinute(int value);
    const DateTime& TodayFirstOpenTime() const { return m_todayFirstOpenTime; }
    void SetTodayFirstOpenTime(const DateTime& value);
    // The day count of the last check; 0 after a day change was announced.
    int DayInterval() const { return dayInterval; }

private:
    void ReportOpenInterval();

    DateTime m_lastDateTime;
    int m_countMinute = 0;
    DateTime m_todayFirstOpenTime;
    float countTime = 0;
    float secondTime = 0;
    int dayInterval = 0;
};

}  // namespace framework
