#include "framework/managers/TimeMgr.h"

#include <cmath>
#include <cstdio>

#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"

namespace framework {

namespace {

int64_t UtcNow() { return engine::Services::Instance().System().UtcNowSeconds(); }

}  // namespace

void TimeMgr::Init() {
    m_countMinute = LocalSave::GetInt(COUNT_MINUTE_KEY, 0);
    // An unreadable date counts as none: the day starts afresh rather than with a bogus count.
    if (const auto last = LocalSave::GetDateTime(LAST_DATE_TIME_KEY)) {
        m_lastDateTime = *last;
    } else {
        SetLastDateTime(Today());
    }
    CheckDayInterval();
    ReportOpenInterval();
}

void TimeMgr::ReportOpenInterval() {
    const DateTime now = Now();
    const auto firstOpen = LocalSave::GetDateTime(TODAY_FIRST_OPEN_TIME_KEY);
    if (firstOpen) m_todayFirstOpenTime = *firstOpen;
    // A first start later today than now means the clock was turned back: this start is the
    // earliest of today, and the report never counts negative hours.
    if (!firstOpen || firstOpen->Date() != now.Date() || now.WallSeconds() < firstOpen->WallSeconds())
        SetTodayFirstOpenTime(now);
    // Whole hours, cut towards zero.
    const int64_t hours = (now.WallSeconds() - m_todayFirstOpenTime.WallSeconds()) / kSecondsPerHour;
    engine::Services::Instance().Analytics().Event("OpenGameIntervalHour", {{"hours", std::to_string(hours)}});
}

void TimeMgr::Update(float deltaTime) {
    // One bad frame time would stick in both sums and stop the minutes and the day check for good.
    if (!std::isfinite(deltaTime) || deltaTime < 0) return;
    countTime += deltaTime;
    secondTime += deltaTime;
    if (secondTime >= 1.0f) {
        secondTime = 0;
        const std::string left = GetNexDayIntervalDes();
        Send::SendMsg(SendType::RefreshRewardPlusTime, left);
    }
    if (countTime >= 60.0f) {
        countTime = 0;
        SetCountMinute(m_countMinute + 1);
        CheckDayInterval();
    }
}

void TimeMgr::CheckDayInterval() {
    const DateTime today = Today();
    dayInterval = static_cast<int>((today.WallSeconds() - m_lastDateTime.WallSeconds()) / kSecondsPerDay);
    if (dayInterval > 0) {
        SetLastDateTime(today);
        dayInterval = 0;
        Send::SendMsg(SendType::DayGoby);
    }
}

int64_t TimeMgr::GetTimeStamp(bool seconds) const {
    const int64_t now = UtcNow();
    return seconds ? now : now * 1000;
}

int64_t TimeMgr::GetTimeStamp(const DateTime& localTime, bool seconds) {
    const int64_t stamp = localTime.ToUtcSeconds();
    return seconds ? stamp : stamp * 1000;
}

std::string TimeMgr::GetTimeDesc() const { return Now().ToText(); }

std::string TimeMgr::GetNexDayIntervalDes() const {
    const DateTime now = Now();
    const int64_t left = now.Date().AddDays(1).WallSeconds() - now.WallSeconds();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left / kSecondsPerHour % 24),
                  static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    return text;
}

DateTime TimeMgr::Now() const { return DateTime::LocalFromUtc(UtcNow()); }

void TimeMgr::SetLastDateTime(const DateTime& value) {
    m_lastDateTime = value;
    LocalSave::SetDateTime(LAST_DATE_TIME_KEY, value);
}

void TimeMgr::SetCountMinute(int value) {
    m_countMinute = value;
    LocalSave::SetInt(COUNT_MINUTE_KEY, value);
}

void TimeMgr::SetTodayFirstOpenTime(const DateTime& value) {
    m_todayFirstOpenTime = value;
    LocalSave::SetDateTime(TODAY_FIRST_OPEN_TIME_KEY, value);
}

}  // namespace framework
