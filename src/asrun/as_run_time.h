// When an as-run line says something happened: the local date and time to
// the millisecond with the zone's offset, as ISO 8601 text
// ("2027-01-04T10:41:07.123+01:00"), and the dates that name the day files.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/local_time.h"

namespace asrun {

using AsRunTime = platform::LocalTimestamp;
// The log's clock: the real local time, or a test's.
using Clock = std::function<AsRunTime()>;

struct Date {
    int year = 2000;
    int month = 1;
    int day = 1;
    friend auto operator<=>(const Date&, const Date&) = default;
};

Date DateOf(const AsRunTime& time);
// "2027-01-04T10:41:07.123+01:00"; an offset west of UTC as "-03:30".
std::string TimeText(const AsRunTime& time);
// "2027-01-04"
std::string DateText(const Date& date);

// A time as TimeText writes it, and only that: every field in range, the
// day one the month has.
std::optional<AsRunTime> ParseTimeText(std::string_view text);
// "2027-01-04", a day the month has.
std::optional<Date> ParseDate(std::string_view text);

// Days since 1970-01-01 (before it negative), and back: for counting a day
// file's age and stepping through a range of days.
std::int64_t DayNumber(const Date& date);
Date DateOfDayNumber(std::int64_t days);

}  // namespace asrun
