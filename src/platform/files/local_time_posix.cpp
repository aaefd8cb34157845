/*
 * Reads the clock once and derives every field from that reading, so they all belong to one
 * moment.
 */
#include <time.h>

#include <algorithm>

#include "local_time.h"

namespace platform {

LocalTimestamp LocalTimeNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    ::localtime_r(&now.tv_sec, &local);
    // tm_year counts from 1900, tm_mon from 0; tm_gmtoff is in seconds, so 3600 gives 60.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            std::min(local.tm_sec, 59),
            static_cast<int>(now.tv_nsec / 1000000),
            static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace platform
