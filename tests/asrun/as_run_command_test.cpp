// vaz-ctl as-run: a short show's day file printed as its lines, as CSV and
// as an edit decision list, each checked against one written by hand; the
// span given by --from and --to; lines that are not the log's skipped and
// counted; arguments refused with status 2 and files that cannot be read
// with 1; a file read only to its bound.
#include "cli/as_run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "asrun/day_files.h"
#include "cli/vaz_ctl_command_line.h"

#ifndef VAZ_ASRUN_TEST_DATA
#error "VAZ_ASRUN_TEST_DATA names the folder of the show's files"
#endif

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    // Binary, so that the comparison is of the exact bytes, line ends included.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path Fixture(const char* name) {
    return fs::path(VAZ_ASRUN_TEST_DATA) / name;
}

struct Ran {
    int status;
    std::string out;
    std::string err;
};

// Each test works in a data folder of its own, named at random, so that runs side by side do not
// share files.
class AsRunCommandTest : public testing::Test {
  protected:
    AsRunCommandTest() { fs::create_directories(folder_); }
    ~AsRunCommandTest() override { fs::remove_all(data_); }

    // vaz-ctl as-run with these arguments, today being 2027-01-04.
    Ran Run(std::vector<std::string_view> arguments, asrun::Date today = {2027, 1, 4}) {
        arguments.insert(arguments.begin(), "as-run");
        const cli::ParsedCommandLine parsed = cli::ParseCommandLine(arguments);
        // Arguments the parser refuses end here with a 2 of this helper's own, and RunAsRun is not
        // called.
        if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
            return {2, {}, error->message};
        }
        const auto& invocation = std::get<cli::Invocation>(parsed);
        EXPECT_EQ(invocation.kind, cli::Invocation::Kind::kAsRun);
        std::ostringstream out, err;
        // The date is handed in, so the spans do not depend on the day the tests are run.
        const int status = cli::RunAsRun(invocation.as_run, data_, today, out, err);
        return {status, out.str(), err.str()};
    }
    void PutShow(const asrun::Date& day = {2027, 1, 4}) {
        fs::copy_file(Fixture("show.jsonl"), asrun::DayFile(folder_, day),
                      fs::copy_options::overwrite_existing);
    }
    // Replaces the day's file, so a test may write it again in a loop.
    void Put(const asrun::Date& day, const std::string& text) {
        std::ofstream(asrun::DayFile(folder_, day), std::ios::binary) << text;
    }

    fs::path data_ =
        fs::temp_directory_path() / ("vaz-as-run-cli-" + std::to_string(std::random_device{}()));
    // Worked out from data_, so it must be declared after it.
    fs::path folder_ = asrun::AsRunFolder(data_);
};

// The lines go to out and the count of skipped ones to err, so redirected output holds nothing but
// the log; skipped lines do not change the status.
TEST_F(AsRunCommandTest, TodaysLinesAreReserialisedAndTheOthersCounted) {
    PutShow();
    const Ran ran = Run({});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, Contents(Fixture("show_expected.jsonl")));
    EXPECT_EQ(ran.err, "vaz-ctl as-run: 2 lines skipped: not as the as-run log writes them\n");
}

TEST_F(AsRunCommandTest, TheShowAsCsv) {
    PutShow();
    const Ran ran = Run({"--format", "csv"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, Contents(Fixture("show.csv")));
}

// A list is of one switcher on one day. One line of the show is not of SIM1 on 2027-01-04: it is
// left out and reported, and the status stays 0.
TEST_F(AsRunCommandTest, TheShowAsAnEditDecisionList) {
    PutShow();
    const Ran ran = Run({"--format", "edl"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, Contents(Fixture("show.edl")));
    EXPECT_NE(ran.err.find("1 line of other switchers or days left out: the list is of SIM1 on "
                           "2027-01-04"),
              std::string::npos)
        << ran.err;
}

// The 520 ms past the second become whole frames, rounded down: at 60 a second 31.2 gives 31, at
// 30 a second 15.6 gives 15, at 24 a second 12.48 gives 12. The interlaced formats are named by
// their fields, so 1080i60 counts 30 frames a second and 1080i50 counts 25.
TEST_F(AsRunCommandTest, TheFrameRateIsTheOutputFormats) {
    const struct {
        const char* format;
        const char* second_event_in;  // 10:00:01.520
    } rates[] = {{"1080p60", "10:00:01:31"}, {"1080p50", "10:00:01:26"}, {"1080p30", "10:00:01:15"},
                 {"1080p25", "10:00:01:13"}, {"1080p24", "10:00:01:12"}, {"1080i60", "10:00:01:15"},
                 {"1080i50", "10:00:01:13"}};
    for (const auto& rate : rates) {
        const std::string tail =
            R"(,"by":"key","confirmed":true,"format":")" + std::string(rate.format) + "\"}\n";
        Put({2027, 1, 4},
            R"({"time":"2027-01-04T10:00:00.000+01:00","switcher":"SIM1","change":"pgm","value":"1")" +
                tail +
                R"({"time":"2027-01-04T10:00:01.520+01:00","switcher":"SIM1","change":"pgm","value":"2")" +
                tail);
        const Ran ran = Run({"--format", "edl"});
        EXPECT_NE(ran.out.find("002  IN2      V     C        " + std::string(rate.second_event_in)),
                  std::string::npos)
            << rate.format << "\n"
            << ran.out;
    }
}

// A dissolve is the change in the read that showed the AUTO end; a change
// a read later is a cut of its own.
TEST_F(AsRunCommandTest, OnlyTheChangeOfTheAutosLastReadIsADissolve) {
    const std::string head = R"({"time":"2027-01-04T10:00:)";
    const std::string tail = R"(,"by":"key","confirmed":true,"format":"1080p25"})"
                             "\n";
    // The AUTO's end is read at 10:00:02.000 and the program change 40 ms later, which is one
    // frame at 25 a second: the cut stands at 10:00:02:01.
    Put({2027, 1, 4},
        head + R"(00.000+01:00","switcher":"SIM1","change":"pgm","value":"1")" + tail + head +
            R"(02.000+01:00","switcher":"SIM1","change":"auto-end","value":"1000")" + tail + head +
            R"(02.040+01:00","switcher":"SIM1","change":"pgm","value":"2")" + tail);
    const Ran ran = Run({"--format", "edl"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("002  IN2      V     C        10:00:02:01"), std::string::npos)
        << ran.out;
    // D marks a dissolve in the list, C a cut.
    EXPECT_EQ(ran.out.find(" D "), std::string::npos) << ran.out;
}

TEST_F(AsRunCommandTest, TheSpanIsFromItsStartUpToNotIncludingItsEnd) {
    PutShow();
    const Ran ran = Run({"--from", "2027-01-04T10:00:20", "--to", "2027-01-04T10:00:35"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    std::vector<std::string> times;
    std::istringstream lines(ran.out);
    // The time starts after the 9 characters of {"time":" and is taken for 23, up to its
    // milliseconds, without the offset from UTC.
    for (std::string line; std::getline(lines, line);) times.push_back(line.substr(9, 23));
    EXPECT_EQ(times, (std::vector<std::string>{"2027-01-04T10:00:20.500", "2027-01-04T10:00:25.000",
                                               "2027-01-04T10:00:30.020"}));
}

TEST_F(AsRunCommandTest, ASpanOfDaysReadsTheirFilesInOrder) {
    const std::string line_of_5th =
        R"({"time":"2027-01-05T09:00:00.000+01:00","switcher":"SIM1","change":"ftb","value":"on","by":"key","confirmed":true})"
        "\n";
    // The later day is written first, so the order of the output must come from the dates and not
    // from the order in which the files were made.
    Put({2027, 1, 5}, line_of_5th);
    PutShow({2027, 1, 4});
    const Ran days = Run({"--from", "2027-01-04", "--to", "2027-01-05"}, {2027, 2, 1});
    EXPECT_EQ(days.status, 0) << days.err;
    EXPECT_EQ(days.out, Contents(Fixture("show_expected.jsonl")) + line_of_5th);
    // From a date on: up to now.
    EXPECT_EQ(Run({"--from", "2027-01-05"}, {2027, 1, 6}).out, line_of_5th);
    // Up to a date: that day alone.
    EXPECT_EQ(Run({"--to", "2027-01-05"}, {2027, 3, 1}).out, line_of_5th);
}

TEST_F(AsRunCommandTest, BadArgumentsAreStatus2) {
    // The day's file is there, so that a missing log cannot be what ends the run. The last case
    // gives no end and is too long only by today's date: 2026-10-01 to 2027-01-04 is 96 days.
    PutShow();
    for (const std::vector<std::string_view>& arguments :
         std::vector<std::vector<std::string_view>>{
             {"--format", "xml"},
             {"--from", "2027-01-04T25:00"},
             {"--from", "04.01.2027"},
             {"--to", "2027-02-30"},
             {"--from", "2027-01-05", "--to", "2027-01-04"},
             {"--from", "2027-01-04T10:00", "--to", "2027-01-04T10:00"},
             {"--from", "2026-01-01", "--to", "2027-01-04"},
             {"--from", "2026-10-01"},
         }) {
        const Ran ran = Run(arguments);
        EXPECT_EQ(ran.status, 2) << arguments[0] << " " << arguments[1];
        EXPECT_TRUE(ran.out.empty());
    }
    // 90 days are read at once, not 91.
    EXPECT_EQ(Run({"--from", "2026-10-07"}).status, 0);
    // From 2026-10-07 to 2027-01-04 there are 25 days of October, 30 of November, 31 of December
    // and 4 of January, 90 together; a day earlier makes 91. The run of 90 succeeds though only
    // one of its days has a file.
    EXPECT_EQ(Run({"--from", "2026-10-06"}).status, 2);
}

TEST_F(AsRunCommandTest, FilesThatCannotBeReadAreStatus1) {
    const Ran none = Run({});
    EXPECT_EQ(none.status, cli::kAsRunNotRead);
    EXPECT_EQ(none.err, "vaz-ctl: as-run: no as-run log of 2027-01-04\n");
    // A folder under the day file's name is there but cannot be read as a file, which must be told
    // apart from a missing log.
    fs::create_directory(asrun::DayFile(folder_, {2027, 1, 4}));
    const Ran folder = Run({});
    EXPECT_EQ(folder.status, cli::kAsRunNotRead);
    EXPECT_NE(folder.err.find("2027-01-04.jsonl: is not a plain file"), std::string::npos)
        << folder.err;
}

TEST_F(AsRunCommandTest, AFileIsReadOnlyToItsBound) {
    const std::string first =
        R"({"time":"2027-01-04T10:00:00.000+01:00","switcher":"SIM1","change":"ftb","value":"on","by":"key","confirmed":true})"
        "\n";
    const std::string beyond =
        R"({"time":"2027-01-04T11:00:00.000+01:00","switcher":"SIM1","change":"ftb","value":"off","by":"key","confirmed":true})"
        "\n";
    // The first line, the spaces and their line end fill kMaxDayBytes exactly, so the second
    // record starts at the first byte past the bound and must not appear.
    Put({2027, 1, 4},
        first + std::string(asrun::kMaxDayBytes - first.size() - 1, ' ') + "\n" + beyond);
    const Ran ran = Run({});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, first);
    EXPECT_NE(ran.err.find("1 file read only to the first 16777216 bytes"), std::string::npos)
        << ran.err;
}

}  // namespace
