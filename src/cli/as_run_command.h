// vaz-ctl as-run: the as-run log of a span of local time, as its JSON lines,
// as CSV or as an edit decision list of the program row. It reads files
// only: no switcher is needed and nothing is sent.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "asrun/as_run_time.h"

namespace CLI {
class App;
}

namespace cli {

// The files could not be read (also: none covers the span).
inline constexpr int kAsRunNotRead = 1;

// A --from or --to as given: a date, or a local time on it.
struct AsRunMoment {
    asrun::Date day;
    std::optional<std::string> time;  // an asrun::LocalTimeKey; nothing for the whole day
};

struct AsRunCommand {
    enum class Format { kJsonl, kCsv, kEdl };
    Format format = Format::kJsonl;
    // Nothing: from the start of the day (of --to, or today); to the end of
    // today (or of --from's span up to now).
    std::optional<AsRunMoment> from;
    std::optional<AsRunMoment> to;  // not included, or its whole day for a date
};

struct AsRunOptions {
    CLI::App* app = nullptr;
    std::string from;
    std::string to;
    std::string format = "jsonl";
};

void AddAsRunCommand(CLI::App& app, AsRunOptions& options, const char* footer);

struct AsRunRefused {
    std::string message;
};
std::variant<AsRunCommand, AsRunRefused> AsRunCommandOf(const AsRunOptions& options);

// The log in data's as-run folder; today is the local date now. 0 done, 2
// for a span that cannot be read (backwards, or more than 90 days),
// kAsRunNotRead when the files cannot be read.
int RunAsRun(const AsRunCommand& command, const std::filesystem::path& data,
             const asrun::Date& today, std::ostream& out, std::ostream& err);

}  // namespace cli
