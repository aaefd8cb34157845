// Reading the as-run log back: the lines of a span of local time from the
// day files that cover it, in order, each file read to at most kMaxDayBytes
// and at most kMaxDaysRead files; a line that does not parse is skipped and
// counted.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "as_run_line.h"
#include "as_run_time.h"

namespace asrun {

inline constexpr std::size_t kMaxDaysRead = 90;

// The local time a line's time text begins with, to the millisecond
// ("2027-01-04T10:41:07.123"): the lines of a span are those from `from`
// up to, not including, `until`, compared by this text.
std::string LocalTimeKey(std::string_view time_text);

struct TimeSpan {
    Date first_day;
    Date last_day;
    std::string from;   // a LocalTimeKey
    std::string until;  // a LocalTimeKey, not included
};

struct ReadOutcome {
    std::size_t files = 0;      // day files read
    std::size_t skipped = 0;    // lines that did not parse, or were too long
    std::size_t cut_short = 0;  // files longer than kMaxDayBytes, read only that far
    // Why a file could not be read, with its path (shown terminal-safe);
    // empty when all could.
    std::string failure;
};

// Days past kMaxDaysRead are not read: the span is checked first.
ReadOutcome ReadAsRun(const std::filesystem::path& folder, const TimeSpan& span,
                      const std::function<void(const AsRunLine&)>& each);

}  // namespace asrun
