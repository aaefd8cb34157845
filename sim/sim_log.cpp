#include "sim_log.h"

#include <ctime>
#include <string>

#include "link/terminal_text.h"

namespace sim {

void SimLog::Write(std::string_view event, std::string_view raw_text) {
    // Names and addresses come from the command line and the network; a log
    // that is tailed on a terminal shows them escaped, one event a line.
    const std::string text = devlink::TerminalSafe(raw_text);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::fprintf(out_, "%.*s.%03ldZ %.*s %.*s\n", static_cast<int>(length), stamp,
                 now.tv_nsec / 1000000, static_cast<int>(event.size()), event.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(out_);
}

}  // namespace sim
