/*
 * Steps through a span's days, loads one day's file at a time into memory, splits it into rows and
 * hands the parsed lines inside the span to the caller. A day without a file is passed over, but
 * one that cannot be read ends the walk: the lines of earlier days have been handed over by then,
 * and the outcome names the failure.
 */
#include "as_run_reader.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "day_files.h"
#include "link/terminal_text.h"
#include "scene/scene_folder.h"

namespace asrun {
namespace {

namespace fs = std::filesystem;

// Date, 'T' and time with milliseconds: 10 + 1 + 12 characters. The UTC offset that follows is
// left out of the comparison.
constexpr std::size_t kLocalTimeKeyLength = 23;

// The file's first kMaxDayBytes, or why not. (Today's may grow meanwhile:
// what is there when its size is asked is read.)
std::string ReadBounded(const fs::path& file, std::string& failure, bool& cut_short) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        failure = "cannot be read";
        return {};
    }
    cut_short = size > kMaxDayBytes;
    std::string text(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxDayBytes)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank since its size was asked sets eof and fail, not bad; gcount then trims
    // the text to what arrived.
    if (in.bad()) {
        failure = "cannot be read";
        return {};
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace

std::string LocalTimeKey(std::string_view time_text) {
    return std::string(time_text.substr(0, kLocalTimeKeyLength));
}

ReadOutcome ReadAsRun(const fs::path& folder, const TimeSpan& span,
                      const std::function<void(const AsRunLine&)>& each) {
    ReadOutcome outcome;
    const std::int64_t first = DayNumber(span.first_day);
    const std::int64_t last =
        std::min(DayNumber(span.last_day), first + static_cast<std::int64_t>(kMaxDaysRead) - 1);
    for (std::int64_t day = first; day <= last; ++day) {
        const fs::path file = DayFile(folder, DateOfDayNumber(day));
        std::error_code error;
        const fs::file_status status = fs::symlink_status(file, error);
        // Tested before error, which may be set for a missing file too.
        if (status.type() == fs::file_type::not_found) continue;
        std::string failure;
        bool cut_short = false;
        std::string text;
        if (fs::is_regular_file(status)) {
            text = ReadBounded(file, failure, cut_short);
        } else {
            failure = error ? "cannot be looked at" : "is not a plain file";
        }
        if (!failure.empty()) {
            outcome.failure = devlink::TerminalSafe(scene::PathText(file)) + ": " + failure;
            return outcome;
        }
        ++outcome.files;
        outcome.cut_short += cut_short;
        for (std::size_t start = 0; start < text.size();) {
            // A last row without a newline ends at the text's end; start then lies past it and the
            // loop stops.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view row = std::string_view(text).substr(start, end - start);
            start = end + 1;
            if (row.empty()) continue;
            const auto line = row.size() <= kMaxLineBytes ? ParseLine(row) : std::nullopt;
            if (!line) {
                ++outcome.skipped;
                continue;
            }
            // Fixed-width fields, largest unit first, so comparing text compares times.
            const std::string key = LocalTimeKey(line->time);
            if (key >= span.from && key < span.until) each(*line);
        }
    }
    return outcome;
}

}  // namespace asrun
