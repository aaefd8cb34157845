// The program row of one switcher's day as a CMX3600 edit decision list:
// each program source change an event (reels IN1..IN4 and BAR, track V), a
// cut, or a dissolve when an AUTO made it (the change in the read that
// showed the AUTO end), its frames the AUTO's length, beginning that length
// before the read that showed it ended. Source and record
// timecodes are both the time of day, at the frame rate of the output
// format the lines name (1080i60 at 30, 1080i50 at 25); each event ends
// where the next begins, the last at the last line's time.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "as_run_line.h"
#include "as_run_time.h"

namespace asrun {

// The frames a second of an output format's timecode; nothing for one not known.
std::optional<int> FramesPerSecond(std::string_view format);
// The rate of a list whose lines name no format known.
inline constexpr int kAssumedFramesPerSecond = 30;

// Lines go in in time order; the list is written as they come.
class EdlWriter {
  public:
    explicit EdlWriter(std::ostream& out) : out_(out) {}

    // A line of the switcher and day of the first line given; the others
    // are left out and counted.
    void Add(const AsRunLine& line);

    struct Summary {
        std::size_t events = 0;
        std::size_t left_out = 0;         // lines of another switcher or day
        std::size_t unknown_sources = 0;  // program changes to no reel known
        bool rate_assumed = false;        // no line named a format known
        std::string switcher;             // the list's, UTF-8
        std::string day;                  // "2027-01-04"
    };
    // Ends the last event at the last line's time.
    Summary Finish();

  private:
    struct Event {
        std::string reel;
        std::int64_t start_ms;                    // of the day
        std::optional<std::int64_t> dissolve_ms;  // an AUTO's length
        std::string from_reel;                    // on air before it; empty for the first
    };

    void WriteEvent(const Event& event, std::int64_t end_ms);
    std::string Timecode(std::int64_t ms_of_day) const;
    int Rate() const { return rate_.value_or(kAssumedFramesPerSecond); }

    std::ostream& out_;
    Summary summary_;
    std::optional<int> rate_;
    std::optional<Event> pending_;
    std::optional<AsRunLine> previous_;  // the last line of the list's
    std::int64_t last_ms_ = 0;
};

}  // namespace asrun
