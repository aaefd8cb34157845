// Times and dates as the log writes and reads them: the offset's sign and
// padding, only well-formed text taken back, and day numbers both ways
// across leap days and the epoch.
#include "asrun/as_run_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using asrun::AsRunTime;
using asrun::Date;

TEST(AsRunTimeTest, ATimeIsWrittenToTheMillisecondWithItsOffset) {
    const struct {
        AsRunTime time;
        const char* text;
    } cases[] = {
        {{2027, 1, 4, 10, 41, 7, 123, 60}, "2027-01-04T10:41:07.123+01:00"},
        {{2027, 12, 31, 23, 59, 59, 999, 0}, "2027-12-31T23:59:59.999+00:00"},
        {{2027, 3, 9, 0, 0, 0, 5, -210}, "2027-03-09T00:00:00.005-03:30"},
        {{2027, 6, 1, 8, 5, 3, 40, 345}, "2027-06-01T08:05:03.040+05:45"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asrun::TimeText(c.time), c.text);
        EXPECT_EQ(asrun::ParseTimeText(c.text), c.time) << c.text;
    }
}

TEST(AsRunTimeTest, OnlyWellFormedTimesAndDatesAreTaken) {
    for (const char* text : {"2027-01-04T10:41:07.123", "2027-01-04T10:41:07.123Z",
                             "2027-01-04 10:41:07.123+01:00", "2027-01-04T24:00:00.000+01:00",
                             "2027-02-29T10:41:07.123+01:00", "2027-01-04T10:41:07.12+01:00",
                             "2027-01-04T10:41:07.123*01:00", "2027-01-04T10:60:07.123+01:00",
                             "2027-01-04T10:41:07.123+01:60", "+027-01-04T10:41:07.123+01:00"}) {
        EXPECT_FALSE(asrun::ParseTimeText(text)) << text;
    }
    EXPECT_EQ(asrun::ParseDate("2028-02-29"), (Date{2028, 2, 29}));
    for (const char* text : {"2027-02-29", "1900-02-29", "2027-13-01", "2027-00-10", "2027-1-04",
                             "2027-01-04T", "2027/01/04"}) {
        EXPECT_FALSE(asrun::ParseDate(text)) << text;
    }
}

TEST(AsRunTimeTest, DayNumbersCountEveryDayBothWays) {
    EXPECT_EQ(asrun::DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(asrun::DayNumber({1969, 12, 31}), -1);
    EXPECT_EQ(asrun::DayNumber({2000, 3, 1}) - asrun::DayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(asrun::DayNumber({2100, 3, 1}) - asrun::DayNumber({2100, 2, 28}), 1);
    EXPECT_EQ(asrun::DayNumber({2027, 1, 4}) - asrun::DayNumber({2026, 10, 6}), 90);
    for (std::int64_t day = asrun::DayNumber({1999, 12, 1}); day < asrun::DayNumber({2001, 3, 1});
         ++day) {
        const Date date = asrun::DateOfDayNumber(day);
        ASSERT_EQ(asrun::DayNumber(date), day);
        ASSERT_EQ(asrun::ParseDate(asrun::DateText(date)), date);
        ASSERT_EQ(asrun::DateOfDayNumber(day + 1) > date, true);
    }
}

// The local fields less the offset are the moment itself: year, month and
// offset sign as the system means them, on each system.
TEST(AsRunTimeTest, TheLocalTimeLessItsOffsetIsUtcNow) {
    const AsRunTime local = platform::LocalTimeNow();
    const auto utc_now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::int64_t from_fields = asrun::DayNumber(asrun::DateOf(local)) * 86400 +
                                     local.hour * 3600 + local.minute * 60 + local.second -
                                     local.utc_offset_minutes * 60;
    // Read a moment apart: within a minute, far less than any zone's step.
    EXPECT_LT(std::abs(utc_now - from_fields), 60) << asrun::TimeText(local);
    EXPECT_EQ(asrun::ParseTimeText(asrun::TimeText(local)), local);
}

}  // namespace
