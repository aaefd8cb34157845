/*
 * Turns the as-run options into a span of local time and prints the log's lines in it as JSON
 * lines, CSV or an edit list. AddAsRunCommand binds the options to the parser, AsRunCommandOf
 * reads their text into moments or refuses it, and RunAsRun settles the span with today's date and
 * writes each line as the reader hands it over. The list goes to out; notes and failures go to
 * err, so they do not mix with it when out is redirected.
 */
#include "as_run_command.h"

#include <CLI/CLI.hpp>

#include "asrun/as_run_csv.h"
#include "asrun/as_run_edl.h"
#include "asrun/as_run_line.h"
#include "asrun/as_run_reader.h"
#include "asrun/day_files.h"
#include "link/terminal_text.h"
#include "run.h"

namespace cli {
namespace {

using asrun::Date;

std::string StartOf(const Date& day) {
    return asrun::DateText(day) + "T00:00:00.000";
}

Date NextDay(const Date& day) {
    // Going through the day number leaves the ends of months and years to the calendar functions.
    return asrun::DateOfDayNumber(asrun::DayNumber(day) + 1);
}

// "2027-01-04", "2027-01-04T10:00" or "2027-01-04T10:00:30", local time.
std::optional<AsRunMoment> ParseMoment(std::string_view text) {
    const auto day = asrun::ParseDate(text.substr(0, 10));
    if (!day) return std::nullopt;
    if (text.size() == 10) return AsRunMoment{*day, std::nullopt};
    // Checked as a whole time of that day, its seconds and milliseconds 0
    // unless given.
    std::string time(text);
    // Sixteen characters are a time without seconds: 2027-01-04T10:00 becomes 2027-01-04T10:00:00.
    // Any length but 19 after that is refused.
    if (time.size() == 16) time += ":00";
    if (time.size() != 19) return std::nullopt;
    // The offset is there only to complete the text for the check; the moment returned has none.
    if (!asrun::ParseTimeText(time + ".000+00:00")) return std::nullopt;
    return AsRunMoment{*day, time + ".000"};
}

// Where the command's span begins and ends, given today.
asrun::TimeSpan SpanOf(const AsRunCommand& command, const Date& today) {
    asrun::TimeSpan span;
    if (command.from) {
        span.first_day = command.from->day;
        span.from = command.from->time.value_or(StartOf(command.from->day));
    } else {
        // With --to alone the span is that one day up to the time given; with neither option it is
        // today.
        span.first_day = command.to ? command.to->day : today;
        span.from = StartOf(span.first_day);
    }
    if (command.to) {
        span.last_day = command.to->day;
        // until is not included, so a bare date runs to the next midnight: --to 2027-01-04 gives
        // 2027-01-05T00:00:00.000, while last_day stays the 4th.
        span.until = command.to->time.value_or(StartOf(NextDay(command.to->day)));
    } else {
        span.last_day = today;
        span.until = StartOf(NextDay(today));
    }
    return span;
}

std::optional<std::string> SpanProblem(const asrun::TimeSpan& span) {
    // Compared as text, which is time order because both have the same fixed-width form. Equal
    // ends are refused too, as such a span holds nothing.
    if (span.until <= span.from) return "the span ends before it begins";
    // Both end days count: the 4th to the 6th is 3 days.
    const std::int64_t days =
        asrun::DayNumber(span.last_day) - asrun::DayNumber(span.first_day) + 1;
    if (days > static_cast<std::int64_t>(asrun::kMaxDaysRead)) {
        return "the span covers " + std::to_string(days) + " days; at most " +
               std::to_string(asrun::kMaxDaysRead) + " are read at once";
    }
    return std::nullopt;
}

// "1 line", "2 lines".
std::string Counted(std::size_t count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::string SpanText(const asrun::TimeSpan& span) {
    if (span.first_day == span.last_day) return asrun::DateText(span.first_day);
    return asrun::DateText(span.first_day) + " to " + asrun::DateText(span.last_day);
}

// Tells on err what the edit list lacks or assumes, a note for each case that occurred.
void TellEdl(const asrun::EdlWriter::Summary& summary, std::ostream& err) {
    const std::string of = devlink::TerminalSafe(summary.switcher) + " on " + summary.day;
    if (summary.left_out > 0) {
        err << "vaz-ctl as-run: " << Counted(summary.left_out, "line")
            << " of other switchers or days left out: the list is of " << of << '\n';
    }
    if (summary.unknown_sources > 0) {
        err << "vaz-ctl as-run: " << Counted(summary.unknown_sources, "program change")
            << " to a source with no reel left out\n";
    }
    if (summary.rate_assumed) {
        err << "vaz-ctl as-run: no line names the output format: timecodes at "
            << asrun::kAssumedFramesPerSecond << " frames a second\n";
    }
}

}  // namespace

void AddAsRunCommand(CLI::App& app, AsRunOptions& options, const char* footer) {
    // CLI11 keeps references to the fields of options and fills them when it parses, so options
    // must still exist then.
    options.app = app.add_subcommand(
        "as-run", "print the as-run log: what went on air, when and at whose request");
    options.app->footer(footer);
    options.app
        ->add_option("--from", options.from,
                     "from this local time (2027-01-04T10:00) or the start of this date")
        ->type_name("TIME");
    options.app
        ->add_option("--to", options.to,
                     "up to this local time, not included, or the end of this date (default: now)")
        ->type_name("TIME");
    options.app
        ->add_option("--format", options.format,
                     "jsonl (the log's lines), csv, or edl (a CMX3600 list of the program row)")
        ->check(CLI::IsMember({"jsonl", "csv", "edl"}))
        ->type_name("FORMAT");
}

std::variant<AsRunCommand, AsRunRefused> AsRunCommandOf(const AsRunOptions& options) {
    AsRunCommand command;
    // Whatever is neither csv nor edl becomes JSON lines; the parser's check has already turned
    // away other names.
    command.format = options.format == "csv"   ? AsRunCommand::Format::kCsv
                     : options.format == "edl" ? AsRunCommand::Format::kEdl
                                               : AsRunCommand::Format::kJsonl;
    // Each row refers to the option's text and to the place in command that its moment goes to, so
    // the loop fills command directly.
    const struct {
        const char* name;
        const std::string& text;
        std::optional<AsRunMoment>& moment;
    } given[] = {{"--from", options.from, command.from}, {"--to", options.to, command.to}};
    for (const auto& option : given) {
        // An empty text counts as an option not given.
        if (option.text.empty()) continue;
        option.moment = ParseMoment(option.text);
        if (!option.moment) {
            return AsRunRefused{"as-run: " + std::string(option.name) + " " +
                                devlink::TerminalSafe(option.text) +
                                ": expects a date (2027-01-04) or a local time (2027-01-04T10:00)"};
        }
    }
    // Both given: checked now, as today does not count.
    if (command.from && command.to) {
        // SpanOf looks at today only where an end is missing, so the day passed here has no
        // effect. A span with one end open is left to RunAsRun.
        if (const auto problem = SpanProblem(SpanOf(command, command.from->day))) {
            return AsRunRefused{"as-run: " + *problem};
        }
    }
    return command;
}

int RunAsRun(const AsRunCommand& command, const std::filesystem::path& data, const Date& today,
             std::ostream& out, std::ostream& err) {
    const asrun::TimeSpan span = SpanOf(command, today);
    // Catches what needs today to be seen: if today is the 4th, --from the 5th begins at the
    // midnight where the span ends, and is refused.
    if (const auto problem = SpanProblem(span)) {
        err << "vaz-ctl: as-run: " << *problem << '\n';
        return kBadArguments;
    }
    std::optional<asrun::EdlWriter> edl;
    if (command.format == AsRunCommand::Format::kEdl) edl.emplace(out);
    // Written before the read, so the header is on out even when no log is found.
    if (command.format == AsRunCommand::Format::kCsv) out << asrun::CsvHeader();
    const asrun::ReadOutcome read =
        asrun::ReadAsRun(asrun::AsRunFolder(data), span, [&](const asrun::AsRunLine& line) {
            switch (command.format) {
                case AsRunCommand::Format::kJsonl:
                    out << asrun::LineText(line);
                    break;
                case AsRunCommand::Format::kCsv:
                    out << asrun::CsvRow(line);
                    break;
                case AsRunCommand::Format::kEdl:
                    edl->Add(line);
                    break;
            }
        });
    // Finish comes after the last line and before the checks for failure, so the list is closed
    // and its notes are told even when the read failed.
    if (edl) TellEdl(edl->Finish(), err);
    // Skipped lines and files cut short are only told; they leave the exit code alone.
    if (read.skipped > 0) {
        err << "vaz-ctl as-run: " << Counted(read.skipped, "line")
            << " skipped: not as the as-run log writes them\n";
    }
    if (read.cut_short > 0) {
        err << "vaz-ctl as-run: " << Counted(read.cut_short, "file") << " read only to the first "
            << asrun::kMaxDayBytes << " bytes\n";
    }
    // A failure is told after the lines read before it are already on out, so only the exit code
    // marks that output as incomplete.
    if (!read.failure.empty()) {
        err << "vaz-ctl: as-run: " << read.failure << '\n';
        return kAsRunNotRead;
    }
    // Only a read that counts no file at all is an error here; one that found a file ends in
    // kDone, however few lines it printed.
    if (read.files == 0) {
        err << "vaz-ctl: as-run: no as-run log of " << SpanText(span) << '\n';
        return kAsRunNotRead;
    }
    return kDone;
}

}  // namespace cli
