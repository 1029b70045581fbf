#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

inline constexpr int64_t kSecondsPerDay = 86'400;
inline constexpr int64_t kSecondsPerHour = 3'600;

// A date and time on the local wall clock, to the second, as the game stores it. Differences
// between two of them are wall-clock differences (a day is always 24 hours, also across a
// daylight-saving change), which is how day counts and hour counts are meant.
struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;

    // The local time of a UTC time stamp, by the C library's time zone (TZ); the system service
    // knows no zone of its own.
    static DateTime LocalFromUtc(int64_t utcSeconds);
    // The UTC time stamp of this local time; in a daylight-saving gap the C library decides.
    int64_t ToUtcSeconds() const;

    // Seconds since 1970-01-01 00:00 on the same wall clock, zones ignored.
    int64_t WallSeconds() const;
    static DateTime FromWallSeconds(int64_t seconds);

    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    DateTime AddDays(int days) const;
    bool IsValid() const;

    // "12/18/2026 12:00:00 AM": month/day/year, 12-hour clock with AM/PM, no leading zeros on
    // month, day and hour.
    std::string ToText() const;
    // Reads ToText's form, also with leading zeros, with a 24-hour time and no AM/PM, or
    // without seconds or time (midnight). Nullopt for anything else or an impossible date.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace framework
