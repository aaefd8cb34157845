// The as-run log's files: one a day by the local date,
// <data folder>/as-run/YYYY-MM-DD.jsonl, appended to line by line and never
// through a link. A day's file holds at most kMaxDayBytes: past that its
// lines are counted, not written, and one last line says it is full. Files
// more than kKeptDays old are removed when a day's file is first opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "as_run_line.h"
#include "as_run_time.h"
#include "files/appended_file.h"

namespace asrun {

inline constexpr std::uint64_t kMaxDayBytes = 16 * 1024 * 1024;
inline constexpr int kKeptDays = 90;
// A full day's last line always fits: ordinary lines stop this far short
// of kMaxDayBytes.
inline constexpr std::uint64_t kLastLineRoom = kMaxLineBytes;

std::filesystem::path AsRunFolder(const std::filesystem::path& data);
std::filesystem::path DayFile(const std::filesystem::path& folder, const Date& day);
// The day a file's name names, when it is exactly YYYY-MM-DD.jsonl.
std::optional<Date> DayOfFileName(const std::filesystem::path& file);
// Removes the plain files of the folder named for a day more than
// kKeptDays before today; nothing else.
void RemoveOldDayFiles(const std::filesystem::path& folder, const Date& today);

class DayFileWriter {
  public:
    // Told once when lines cannot be written (and once when they can be
    // again), and once when a day's file is full; without a line's text.
    using Log = std::function<void(std::string_view line)>;

    DayFileWriter(std::filesystem::path folder, Log log);

    // Adds the line to its day's file, the day being its time's date.
    void Write(const Date& day, const AsRunLine& line);
    // Lines not written: past a day's bound, or a write that failed.
    std::uint64_t unwritten() const { return unwritten_; }

  private:
    // The day's file open, its folder made; why not.
    std::optional<std::string> OpenDay(const Date& day);
    std::optional<std::string> Append(const std::string& text);
    void NoteFailure(std::optional<std::string> failure);

    std::filesystem::path folder_;
    Log log_;
    std::optional<platform::AppendedFile> file_;
    std::optional<Date> open_day_;
    bool full_ = false;    // the open day's file holds its last line
    std::string failure_;  // why the last write failed; empty while writing works
    std::uint64_t unwritten_ = 0;
};

}  // namespace asrun
