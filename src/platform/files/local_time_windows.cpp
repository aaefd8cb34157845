#include <time.h>

#include <algorithm>
#include <chrono>

#include "local_time.h"

namespace platform {

LocalTimestamp LocalTimeNow() {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto since_epoch =
        duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    const __time64_t seconds = since_epoch.count() / 1000;
    struct tm local {};
    _localtime64_s(&local, &seconds);
    // The offset as the same conversion saw it: the local fields read as if
    // they were UTC, less the moment itself. (The zone's bias and its daylight
    // bias, asked separately, could straddle a change of the clocks.)
    struct tm as_utc = local;
    const __time64_t local_as_utc = _mkgmtime64(&as_utc);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            std::min(local.tm_sec, 59),
            static_cast<int>(since_epoch.count() % 1000),
            static_cast<int>((local_as_utc - seconds) / 60)};
}

}  // namespace platform
