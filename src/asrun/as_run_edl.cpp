/*
 * Builds the edit list one event behind its input: an event's end is known only when the next one
 * begins, so Add holds the newest in pending_ and writes it once its successor gives the end.
 * Finish closes the last one and so comes after the last Add. Times are kept as milliseconds of
 * the day and become frames only on writing, at the rate the lines have named by then, or else the
 * assumed one.
 */
#include "as_run_edl.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "link/terminal_text.h"

namespace asrun {
namespace {

constexpr int kMaxDissolveFrames = 999;  // the field has three digits

struct FormatRate {
    std::string_view format;
    int frames_per_second;
};
// Interlaced formats count frames, two fields each.
constexpr std::array<FormatRate, 7> kFormatRates = {{{"1080p60", 60},
                                                     {"1080p50", 50},
                                                     {"1080i60", 30},
                                                     {"1080i50", 25},
                                                     {"1080p30", 30},
                                                     {"1080p25", 25},
                                                     {"1080p24", 24}}};

// The reel of a program source as the lines name it.
std::optional<std::string> ReelOf(std::string_view value) {
    if (value == "1" || value == "2" || value == "3" || value == "4") {
        return "IN" + std::string(value);
    }
    if (value == "bar" || value == "BAR") return "BAR";
    return std::nullopt;
}

std::int64_t MsOfDay(const AsRunTime& time) {
    // 60LL keeps the sum in 64 bits; 10:41:07.123 gives 38467123.
    return ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.millisecond;
}

// A length in milliseconds as the lines write it; nothing for another text.
std::optional<std::int64_t> Milliseconds(std::string_view text) {
    constexpr std::size_t kMaxDigits = 9;
    // Nine digits at most, so neither the sum here nor the later product with the frame rate can
    // overflow.
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    std::int64_t ms = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        ms = ms * 10 + (c - '0');
    }
    return ms;
}

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

}  // namespace

std::optional<int> FramesPerSecond(std::string_view format) {
    for (const FormatRate& rate : kFormatRates) {
        if (rate.format == format) return rate.frames_per_second;
    }
    return std::nullopt;
}

void EdlWriter::Add(const AsRunLine& line) {
    // Lines reach here parsed: their time is well formed.
    const AsRunTime time = *ParseTimeText(line.time);
    const std::string day = DateText(DateOf(time));
    // previous_ also tells whether the heading is written: the first line fixes the list's
    // switcher and day.
    if (!previous_) {
        summary_.switcher = line.switcher;
        summary_.day = day;
        out_ << "TITLE: " << devlink::TerminalSafe(line.switcher) << " as run " << day << "\n"
             << "FCM: NON-DROP FRAME\n";
    } else if (line.switcher != summary_.switcher || day != summary_.day) {
        ++summary_.left_out;
        // Leaves before previous_ and last_ms_ change, so a foreign line neither parts an AUTO's
        // end from its program change nor moves the end of the list.
        return;
    }
    // The first known format sets the rate, before this line can cause an event to be written;
    // later formats do not change it.
    if (!rate_) rate_ = FramesPerSecond(line.format);
    const std::int64_t ms = MsOfDay(time);
    if (line.change == kProgramChange) {
        if (const auto reel = ReelOf(line.value)) {
            Event event{*reel, ms, std::nullopt, pending_ ? pending_->reel : std::string()};
            // An AUTO's end counts only when it is the line just before and bears the same time.
            // With no reel on air before, there is nothing to dissolve from and the event stays a
            // cut, as it does when the length cannot be read.
            if (previous_ && previous_->change == kAutoEndChange && previous_->time == line.time &&
                !event.from_reel.empty()) {
                event.dissolve_ms = Milliseconds(previous_->value);
                // The read shows where the AUTO ended: it began its length before,
                // and never before the event it leaves.
                if (event.dissolve_ms) {
                    event.start_ms = std::max(pending_->start_ms, ms - *event.dissolve_ms);
                }
            }
            // The old event ends where the new one starts: a change read at 10:00:05.000 after an
            // AUTO of 1000 ms ends it at 10:00:04.000.
            if (pending_) WriteEvent(*pending_, event.start_ms);
            pending_ = std::move(event);
        } else {
            // An unknown source begins no event, so the pending one runs on.
            ++summary_.unknown_sources;
        }
    }
    previous_ = line;
    last_ms_ = ms;
}

EdlWriter::Summary EdlWriter::Finish() {
    if (pending_) WriteEvent(*pending_, last_ms_);
    // Emptied so that a second call does not write the last event again.
    pending_.reset();
    summary_.rate_assumed = previous_.has_value() && !rate_;
    return summary_;
}

std::string EdlWriter::Timecode(std::int64_t ms_of_day) const {
    const std::int64_t seconds = ms_of_day / 1000;
    // Rounded down, so the frame number stays below the rate: 3661500 ms at 25 is 01:01:01:12.
    const std::int64_t frames = ms_of_day % 1000 * Rate() / 1000;
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                  static_cast<int>(frames));
    return text;
}

void EdlWriter::WriteEvent(const Event& event, std::int64_t end_ms) {
    ++summary_.events;
    char number[8];
    std::snprintf(number, sizeof number, "%03zu", summary_.events % 1000);
    const std::string in = Timecode(event.start_ms);
    const std::string out = Timecode(end_ms);
    out_ << "\n";
    if (!event.dissolve_ms) {
        out_ << number << "  " << Padded(event.reel, 8) << " V     C        " << in << ' ' << out
             << ' ' << in << ' ' << out << "\n"
             << "* FROM CLIP NAME: " << event.reel << "\n";
        return;
    }
    // A dissolve is two lines of one event: the source it leaves, for no
    // time, then the one it brings, with the dissolve's frames.
    const std::int64_t frames =
        std::clamp<std::int64_t>((*event.dissolve_ms * Rate() + 500) / 1000, 1, kMaxDissolveFrames);
    // The frames are rounded to the nearest, then held to the field: 500 ms at 25 gives (12500 +
    // 500) / 1000 = 13, while 10 ms gives 0 and is raised to 1.
    char length[8];
    std::snprintf(length, sizeof length, "%03d", static_cast<int>(frames));
    out_ << number << "  " << Padded(event.from_reel, 8) << " V     C        " << in << ' ' << in
         << ' ' << in << ' ' << in << "\n"
         << number << "  " << Padded(event.reel, 8) << " V     D    " << length << ' ' << in << ' '
         << out << ' ' << in << ' ' << out << "\n"
         << "* FROM CLIP NAME: " << event.from_reel << "\n"
         << "* TO CLIP NAME: " << event.reel << "\n";
}

}  // namespace asrun
