/*
 * Converts between UTC stamps, calendar fields, seconds on the wall clock and the saved text. Two
 * kinds of conversion are kept apart: LocalFromUtc and ToUtcSeconds ask the C library and follow
 * its time zone, while WallSeconds, FromWallSeconds and AddDays are pure calendar arithmetic
 * through DaysFromCivil and CivilFromDays. Parse walks the text once with a Cursor, leaves the
 * time part to ReadTime and lets IsValid judge the assembled date.
 */
#include "framework/save/DateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/Log.h"

namespace framework {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, so that the leap day comes last and January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // March counts as month 0 and February as 11. For 1970-01-01 the year is 1969, the era 4,
    // yearOfEra 369 and dayOfYear 306, which makes dayOfEra 135080; 4 * 146097 + 135080 - 719468
    // is 0.
    const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

DateTime CivilFromDays(int64_t days) {
    days += 719'468;
    // Negative counts are moved down first, because integer division rounds toward zero and they
    // need the era before.
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const int64_t dayOfEra = days - era * 146'097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives a year of 0..399 even
    // on the era's last day.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    DateTime date;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // mp 0..9 is March to December; 10 and 11 are January and February, which fall in the next
    // civil year.
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

// Rounds down where plain division rounds toward zero: -1 second is day -1, not day 0, and
// FromWallSeconds then has 86399 seconds left, 1969-12-31 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1..12 here; IsValid tests it before calling.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// A small reader over the text: numbers, single characters, blanks.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    std::optional<int> Number(size_t maxDigits) {
        size_t length = 0;
        while (pos_ + length < text_.size() && length < maxDigits && text_[pos_ + length] >= '0' &&
               text_[pos_ + length] <= '9') {
            ++length;
        }
        if (length == 0) return std::nullopt;
        int value = 0;
        std::from_chars(text_.data() + pos_, text_.data() + pos_ + length, value);
        pos_ += length;
        return value;
    }
    bool Take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool SkipBlanks() {
        const size_t start = pos_;
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        return pos_ != start;
    }
    // "AM" or "PM" in any case: 0 for AM, 12 for PM.
    std::optional<int> Meridiem() {
        if (pos_ + 2 > text_.size()) return std::nullopt;
        // Clearing bit 0x20 turns an ASCII lower-case letter into its capital: 'p' (0x70) becomes
        // 'P' (0x50).
        const char first = static_cast<char>(text_[pos_] & ~0x20);
        const char second = static_cast<char>(text_[pos_ + 1] & ~0x20);
        if (second != 'M' || (first != 'A' && first != 'P')) return std::nullopt;
        pos_ += 2;
        return first == 'P' ? 12 : 0;
    }
    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool ReadTime(Cursor& cursor, DateTime& out) {
    const auto hour = cursor.Number(2);
    if (!hour || !cursor.Take(':')) return false;
    const auto minute = cursor.Number(2);
    if (!minute) return false;
    // Starts as 0, so missing seconds pass, while a second colon without digits leaves it empty
    // and fails.
    std::optional<int> second = 0;
    if (cursor.Take(':')) second = cursor.Number(2);
    if (!second) return false;
    out.hour = *hour;
    out.minute = *minute;
    out.second = *second;
    cursor.SkipBlanks();
    if (cursor.AtEnd()) return out.hour <= 23;
    const auto meridiem = cursor.Meridiem();
    if (!meridiem || out.hour < 1 || out.hour > 12) return false;
    // 12 AM becomes 0, 12 PM 12 and 3 PM 15. The ranges of minutes and seconds are not tested
    // here; Parse's IsValid call does that.
    out.hour = out.hour % 12 + *meridiem;
    return true;
}

}  // namespace

DateTime DateTime::LocalFromUtc(int64_t utcSeconds) {
    const std::time_t stamp = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&stamp, &local)) {
        engine::Log::Error("DateTime: no local time for the time stamp " + std::to_string(utcSeconds));
        return {};
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t DateTime::ToUtcSeconds() const {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Leaves it to mktime to find out whether daylight saving applies on that date; 0 would have
    // the time taken as standard time.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

int64_t DateTime::WallSeconds() const {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromWallSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const int64_t rest = seconds - days * kSecondsPerDay;
    DateTime date = CivilFromDays(days);
    date.hour = static_cast<int>(rest / 3600);
    date.minute = static_cast<int>(rest / 60 % 60);
    date.second = static_cast<int>(rest % 60);
    return date;
}

// Month and year ends carry over by themselves: 12/31/2026 plus 1 is 1/1/2027 at the same time of
// day.
DateTime DateTime::AddDays(int days) const { return FromWallSeconds(WallSeconds() + days * kSecondsPerDay); }

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string DateTime::ToText() const {
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%04d %d:%02d:%02d %s", month, day, year, hour12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Cursor cursor(text);
    cursor.SkipBlanks();
    DateTime date;
    const auto month = cursor.Number(2);
    if (!month || !cursor.Take('/')) return std::nullopt;
    const auto day = cursor.Number(2);
    if (!day || !cursor.Take('/')) return std::nullopt;
    // Only four-digit years: a shorter one would be read as a year of the first century.
    const auto year = cursor.Number(4);
    if (!year || *year < 1000) return std::nullopt;
    date.year = *year;
    date.month = *month;
    date.day = *day;
    const bool blank = cursor.SkipBlanks();
    if (!cursor.AtEnd()) {
        // Text after the date needs a blank before it, so a five-digit year is refused here by its
        // leftover digit.
        if (!blank || !ReadTime(cursor, date)) return std::nullopt;
        cursor.SkipBlanks();
        if (!cursor.AtEnd()) return std::nullopt;
    }
    // Catches what the digit counts let through, such as 2/30 or minute 75.
    if (!date.IsValid()) return std::nullopt;
    return date;
}

}  // namespace framework
