/*
 * Turns local times and dates into fixed-width text and back, and dates into day numbers that can
 * be counted with. Parsing goes by position: the helpers check their own bounds, so the fields can
 * be read first and judged together afterwards. Both parsers share one date reader, which refuses
 * days the calendar does not have.
 */
#include "as_run_time.h"

#include <cstdio>
#include <cstdlib>

namespace asrun {
namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is checked before DaysInMonth is called, which relies on it.
bool IsValidDate(const Date& date) {
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

// Exactly count decimal digits at text[at...]; nothing otherwise.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool CharAt(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

// "YYYY-MM-DD" at the start of text.
std::optional<Date> DateAtStart(std::string_view text) {
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    if (!year || !month || !day || !CharAt(text, 4, '-') || !CharAt(text, 7, '-')) {
        return std::nullopt;
    }
    const Date date{*year, *month, *day};
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

}  // namespace

Date DateOf(const AsRunTime& time) {
    return {time.year, time.month, time.day};
}

std::string TimeText(const AsRunTime& time) {
    // The sign is written apart from the digits: -210 gives "-03:30", and -30 gives "-00:30",
    // where a signed division would lose the minus in zero hours.
    const int offset = std::abs(time.utc_offset_minutes);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", time.year,
                  time.month, time.day, time.hour, time.minute, time.second, time.millisecond,
                  time.utc_offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::string DateText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<AsRunTime> ParseTimeText(std::string_view text) {
    // 2027-01-04T10:41:07.123+01:00
    constexpr std::size_t kLength = 29;
    if (text.size() != kLength) return std::nullopt;
    const auto date = DateAtStart(text);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    const auto millisecond = Digits(text, 20, 3);
    const auto offset_hours = Digits(text, 24, 2);
    const auto offset_minutes = Digits(text, 27, 2);
    const bool west = CharAt(text, 23, '-');
    // Only once all of these hold may the optionals be read; the range checks stand last for that
    // reason. A second of 60 is refused.
    if (!date || !hour || !minute || !second || !millisecond || !offset_hours || !offset_minutes ||
        !CharAt(text, 10, 'T') || !CharAt(text, 13, ':') || !CharAt(text, 16, ':') ||
        !CharAt(text, 19, '.') || !(west || CharAt(text, 23, '+')) || !CharAt(text, 26, ':') ||
        *hour > 23 || *minute > 59 || *second > 59 || *offset_hours > 14 || *offset_minutes > 59) {
        return std::nullopt;
    }
    // "-03:30" gives 3 * 60 + 30 = 210, stored as -210.
    const int offset = *offset_hours * 60 + *offset_minutes;
    return AsRunTime{date->year, date->month, date->day,    *hour,
                     *minute,    *second,     *millisecond, west ? -offset : offset};
}

std::optional<Date> ParseDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    return DateAtStart(text);
}

// Howard Hinnant's days-from-civil and civil-from-days: exact for the
// proleptic Gregorian calendar.
std::int64_t DayNumber(const Date& date) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before.
    const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
    // Rounds down for negative years too, which keeps year_of_era within 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
    // Days before the month, March being 0: 0 for March, 31 for April, 61 for May.
    const std::int64_t day_of_year = (153 * month + 2) / 5 + date.day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 400 years have 146097 days, and 719468 lie between 0000-03-01 and 1970-01-01. For 1970-01-01
    // itself the era is 4 and day_of_era 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + day_of_era - 719468;
}

Date DateOfDayNumber(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives whole years. For day
    // number 0, day_of_era is 135080 and (135080 - 92 + 3 - 0) / 365 = 369.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_index = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    // January and February go back to the following civil year: 369 + 4 * 400 + 1 = 1970.
    const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

}  // namespace asrun
