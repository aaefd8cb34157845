// The local date and time to the millisecond, with the local zone's offset
// from UTC at that moment: what a log line says happened when.
#pragma once

namespace platform {

struct LocalTimestamp {
    int year = 2000;  // full year
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;  // 0-59: a leap second shows as 59
    int millisecond = 0;
    int utc_offset_minutes = 0;  // east of UTC positive: +60 for 10:00+01:00
    friend bool operator==(const LocalTimestamp&, const LocalTimestamp&) = default;
};

LocalTimestamp LocalTimeNow();

}  // namespace platform
