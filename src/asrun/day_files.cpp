/*
 * Maps days to file names and back, clears out old day files and appends log lines to the file of
 * their day. A write first makes sure the right day is open, then checks that the line still fits,
 * and closes the day with a notice when it does not. After a failed append the file is let go, and
 * the next write opens it again.
 */
#include "day_files.h"

#include <system_error>

#include "link/terminal_text.h"
#include "scene/scene_folder.h"

namespace asrun {
namespace {

namespace fs = std::filesystem;

// The folder is the program's own; this many entries is far more than a
// folder of 90 day files can hold by its own doing.
constexpr std::size_t kMaxEntriesLooked = 10000;

}  // namespace

fs::path AsRunFolder(const fs::path& data) {
    return data / "as-run";
}

fs::path DayFile(const fs::path& folder, const Date& day) {
    return folder / (DateText(day) + ".jsonl");
}

std::optional<Date> DayOfFileName(const fs::path& file) {
    // Compared in the system's own form: a stranger's name need not convert.
    const fs::path::string_type name = file.filename().native();
    const fs::path::string_type tail = fs::path(".jsonl").native();
    if (name.size() != 10 + tail.size() || !name.ends_with(tail)) return std::nullopt;
    std::string date;
    for (std::size_t i = 0; i < 10; ++i) {
        const auto c = name[i];
        if (c != '-' && (c < '0' || c > '9')) return std::nullopt;
        // Loses nothing, since only digits and hyphens get this far. Their places and ranges are
        // left to ParseDate.
        date += static_cast<char>(c);
    }
    return ParseDate(date);
}

void RemoveOldDayFiles(const fs::path& folder, const Date& today) {
    // A file exactly kKeptDays old stays: with today as day 100, day 10 is kept and day 9 removed.
    const std::int64_t oldest_kept = DayNumber(today) - kKeptDays;
    std::error_code error;
    std::size_t looked = 0;
    for (fs::directory_iterator it(folder, error), end;
         !error && it != end && looked < kMaxEntriesLooked; it.increment(error), ++looked) {
        const auto day = DayOfFileName(it->path());
        if (!day || DayNumber(*day) >= oldest_kept) continue;
        std::error_code kind_error;
        // The entry's own status, not that of a link's target, so a link or folder with a day's
        // name stays.
        if (!fs::is_regular_file(it->symlink_status(kind_error))) continue;
        std::error_code ignored;  // one left is removed the next day
        fs::remove(it->path(), ignored);
    }
}

DayFileWriter::DayFileWriter(fs::path folder, Log log)
    : folder_(std::move(folder)), log_(std::move(log)) {}

std::optional<std::string> DayFileWriter::OpenDay(const Date& day) {
    if (file_ && open_day_ == day) return std::nullopt;
    // Let go before the steps that can fail: if one does, file_ stays empty and the next line
    // tries again.
    file_.reset();
    if (auto failed = scene::MakeOwnFolder(folder_))
        return scene::PathText(folder_) + ": " + *failed;
    RemoveOldDayFiles(folder_, day);
    const fs::path path = DayFile(folder_, day);
    auto opened = platform::AppendedFile::Open(path);
    if (auto* refused = std::get_if<std::string>(&opened)) {
        return scene::PathText(path) + ": " + *refused;
    }
    file_ = std::get<platform::AppendedFile>(std::move(opened));
    // Reopening the same day after a failed append keeps full_, so its closing line is not written
    // a second time.
    if (open_day_ != day) full_ = false;
    open_day_ = day;
    // A file already past the ordinary lines' bound was filled by us, and
    // ends with its last line.
    const auto size = file_->Size();
    if (size && *size > kMaxDayBytes - kLastLineRoom) full_ = true;
    return std::nullopt;
}

// Needs OpenDay to have succeeded just before: both file_ and open_day_ are used unchecked.
std::optional<std::string> DayFileWriter::Append(const std::string& text) {
    if (auto failed = file_->Append(text)) {
        file_.reset();  // opened again for the next line
        return scene::PathText(DayFile(folder_, *open_day_)) + ": " + *failed;
    }
    return std::nullopt;
}

void DayFileWriter::Write(const Date& day, const AsRunLine& line) {
    if (auto failed = OpenDay(day)) {
        ++unwritten_;
        NoteFailure(std::move(failed));
        return;
    }
    if (full_) {
        ++unwritten_;
        return;
    }
    const std::string text = LineText(line);
    const auto size = file_->Size();
    if (!size) {
        ++unwritten_;
        NoteFailure(scene::PathText(DayFile(folder_, day)) + ": cannot tell its size");
        return;
    }
    if (*size + text.size() <= kMaxDayBytes - kLastLineRoom) {
        const auto failed = Append(text);
        if (failed) ++unwritten_;
        // Called on success too: no failure here is what ends a failed spell.
        NoteFailure(failed);
        return;
    }
    ++unwritten_;
    // Set before the closing line is tried, so that line gets one attempt even if it fails. The
    // line that did not fit is counted as unwritten.
    full_ = true;
    AsRunLine last{line.time,         line.switcher, std::string(kLogFullChange),
                   "as-run log full", "as-run",      false,
                   line.format};
    const auto failed = Append(LineText(last));
    NoteFailure(failed);
    log_("as-run log of " + DateText(day) + " full (" + std::to_string(kMaxDayBytes) +
         " bytes): the day's later lines are not written");
}

// Logs only the change between working and failing. A different reason during the same spell is
// remembered but not logged.
void DayFileWriter::NoteFailure(std::optional<std::string> failure) {
    if (failure && failure_.empty()) {
        log_("as-run log not written: " + devlink::TerminalSafe(*failure));
    } else if (!failure && !failure_.empty()) {
        log_("as-run log written again");
    }
    failure_ = failure.value_or("");
}

}  // namespace asrun
