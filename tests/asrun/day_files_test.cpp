// The day files: a day's file stops at its bound with one last line that
// says so, also after a restart; files more than 90 days old by their name
// are removed when a day's file is first opened, and nothing else is; a
// link is never written through; a write that fails is told once, and
// once again when writing works again.
#include "asrun/day_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using asrun::AsRunLine;
using asrun::Date;

// Binary mode keeps line ends as they are on disk, so two results can be compared byte for byte. A
// file that can't be opened gives an empty string, the same as an empty file.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream truncates what was there and closes at the end of the statement, so the
// bytes are in the file before the next step looks at it.
void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The newline is dropped from each line, and a last line without one still counts, so the number
// of lines alone doesn't show that the file ends in a newline.
std::vector<std::string> LinesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A link, where the file system makes them (Windows needs a privilege).
bool Link(const fs::path& to, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(to, link, error);
    return !error;
}

// Only the value differs between calls. Tests tell lines apart by it, and one-digit values give
// lines of equal length, which the size sums in the full-day test rely on.
AsRunLine LineSaying(std::string value) {
    return {
        "2027-01-04T10:41:07.123+01:00", "SIM1", "pgm", std::move(value), "key", true, "1080p50"};
}

class DayFilesTest : public testing::Test {
  protected:
    DayFilesTest() { fs::create_directories(folder_); }
    ~DayFilesTest() override { fs::remove_all(data_); }

    // Each call gives a fresh writer on the same folder, which is how the tests play a restart.
    // All of them append to the one told vector, so its size counts messages across restarts. The
    // callback holds this, so a writer must not outlive the fixture.
    asrun::DayFileWriter Writer() {
        return asrun::DayFileWriter(folder_,
                                    [this](std::string_view line) { told.emplace_back(line); });
    }

    const Date today_{2027, 1, 4};
    // Declared before folder_ and file_ because their initialisers build on it in this order. The
    // random suffix keeps test processes that run at once out of each other's folders.
    fs::path data_ =
        fs::temp_directory_path() / ("vaz-day-files-" + std::to_string(std::random_device{}()));
    fs::path folder_ = asrun::AsRunFolder(data_);
    fs::path file_ = asrun::DayFile(folder_, today_);
    std::vector<std::string> told;
};

TEST_F(DayFilesTest, ADayFileIsNamedForItsLocalDate) {
    EXPECT_EQ(file_, data_ / "as-run" / "2027-01-04.jsonl");
    EXPECT_EQ(asrun::DayOfFileName("2027-01-04.jsonl"), today_);
    // Each name departs from the form in one way: a one-digit day, something after or before the
    // name, a date that doesn't exist, another extension, other separators.
    for (const char* name : {"2027-01-4.jsonl", "2027-01-04.jsonl.bak", "x2027-01-04.jsonl",
                             "2027-02-30.jsonl", "2027-01-04.json", "2027_01_04.jsonl"}) {
        EXPECT_FALSE(asrun::DayOfFileName(name)) << name;
    }
}

TEST_F(DayFilesTest, AFullDayEndsWithOneLastLineThatSaysSo) {
    // Room for one more ordinary line, and not for two.
    const std::string one = asrun::LineText(LineSaying("1"));
    // Leaves one and a half lines below the room held back for the last line. If a line takes 100
    // bytes, 150 are free: the first write leaves 50, and the second would need 50 more than there
    // are.
    const std::uint64_t filled =
        asrun::kMaxDayBytes - asrun::kLastLineRoom - one.size() - one.size() / 2;
    // One long line of filler, exactly filled bytes with its newline, so it is lines[0] below.
    Put(file_, std::string(filled - 1, 'x') + "\n");
    {
        asrun::DayFileWriter writer = Writer();
        writer.Write(today_, LineSaying("1"));
        writer.Write(today_, LineSaying("2"));
        writer.Write(today_, LineSaying("3"));
        EXPECT_EQ(writer.unwritten(), 2u);
    }
    const std::vector<std::string> lines = LinesOf(file_);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["value"], "1");
    const auto last = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(last["change"], "log-full");
    EXPECT_EQ(last["value"], "as-run log full");
    // The closing line bears the fixed time of the lines handed in, not the clock's.
    EXPECT_EQ(last["time"], "2027-01-04T10:41:07.123+01:00");
    EXPECT_LE(fs::file_size(file_), asrun::kMaxDayBytes);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("as-run log of 2027-01-04 full"), std::string::npos) << told[0];

    // Started again on the same day: the file says it is full already.
    const std::string before = Contents(file_);
    asrun::DayFileWriter again = Writer();
    again.Write(today_, LineSaying("4"));
    EXPECT_EQ(again.unwritten(), 1u);
    EXPECT_EQ(Contents(file_), before);
    // Still the one message from before the restart: finding the day already full is counted but
    // not told again.
    EXPECT_EQ(told.size(), 1u);
    // The next day has its own bound.
    again.Write({2027, 1, 5}, LineSaying("5"));
    EXPECT_EQ(LinesOf(asrun::DayFile(folder_, {2027, 1, 5})).size(), 1u);
}

TEST_F(DayFilesTest, FilesMoreThan90DaysOldByTheirNameAreRemovedAndNothingElse) {
    const auto day_file = [this](std::int64_t days_before) {
        return asrun::DayFile(folder_,
                              asrun::DateOfDayNumber(asrun::DayNumber(today_) - days_before));
    };
    // The bound itself is kept and one day more is not. With 90 days before 2027-01-04, the file
    // of 2026-10-06 stays and that of 2026-10-05 goes.
    Put(day_file(asrun::kKeptDays), "kept\n");
    Put(day_file(asrun::kKeptDays + 1), "old\n");
    Put(day_file(400), "older\n");
    // Thirty days ahead, 2027-02-03: a date in the future isn't old, so the file must stay.
    Put(day_file(-30), "ahead\n");
    // The dates in these names are old enough for removal, so only the departure from the exact
    // form, even just in letter case, keeps those files.
    const std::vector<std::string> others = {"2026-01-01.jsonl.bak", "notes.txt", "2026-1-01.jsonl",
                                             "2026-01-01.JSONL"};
    for (const std::string& name : others) Put(folder_ / name, "other\n");
    // An old day's name on a directory: the name alone must not be enough for removal.
    fs::create_directory(folder_ / "2026-01-02.jsonl");
    const fs::path outside = data_ / "outside.jsonl";
    Put(outside, "outside\n");
    // The link's name is old too. Both the link and the file it points to have to survive, and
    // where no link could be made it is left out of the expected set.
    const bool linked = Link(outside, folder_ / "2026-01-03.jsonl");

    asrun::DayFileWriter writer = Writer();
    writer.Write(today_, LineSaying("1"));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        left.insert(entry.path().filename().string());
    }
    std::set<std::string> expected = {day_file(asrun::kKeptDays).filename().string(),
                                      day_file(-30).filename().string(), "2027-01-04.jsonl",
                                      "2026-01-02.jsonl"};
    expected.insert(others.begin(), others.end());
    if (linked) expected.insert("2026-01-03.jsonl");
    // Comparing whole sets catches a file wrongly removed as well as one wrongly left, whatever
    // order the directory is listed in.
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Contents(outside), "outside\n");

    // Only when a day's file is first opened.
    Put(day_file(asrun::kKeptDays + 2), "old\n");
    // The day's file is already open, so this write removes nothing. The write for 5 January opens
    // a new file, and only then does the old one go.
    writer.Write(today_, LineSaying("2"));
    EXPECT_TRUE(fs::exists(day_file(asrun::kKeptDays + 2)));
    writer.Write({2027, 1, 5}, LineSaying("3"));
    EXPECT_FALSE(fs::exists(day_file(asrun::kKeptDays + 2)));
}

TEST_F(DayFilesTest, ALinkIsNeverWrittenThroughAndTheFailureIsToldOnce) {
    const fs::path victim = data_ / "victim.txt";
    Put(victim, "mine\n");
    if (!Link(victim, file_)) GTEST_SKIP() << "no symbolic links here";
    asrun::DayFileWriter writer = Writer();
    writer.Write(today_, LineSaying("1"));
    writer.Write(today_, LineSaying("2"));
    EXPECT_EQ(Contents(victim), "mine\n");
    // Every lost line is counted, though only the first failure is told.
    EXPECT_EQ(writer.unwritten(), 2u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("as-run log not written"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("is a symbolic link"), std::string::npos) << told[0];

    // The same writer goes on, so it has to try the file again at the next write without being
    // made anew.
    fs::remove(file_);
    writer.Write(today_, LineSaying("3"));
    EXPECT_EQ(Contents(victim), "mine\n");
    ASSERT_EQ(LinesOf(file_).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(LinesOf(file_)[0])["value"], "3");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "as-run log written again");
}

TEST_F(DayFilesTest, AFolderThatCannotBeMadeIsToldOnceAndNothingBreaks) {
    // A plain file now has the folder's name, so neither the folder nor a day file under it can be
    // made.
    fs::remove_all(folder_);
    Put(folder_, "a file where the folder goes\n");
    asrun::DayFileWriter writer = Writer();
    writer.Write(today_, LineSaying("1"));
    writer.Write(today_, LineSaying("2"));
    EXPECT_EQ(writer.unwritten(), 2u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("as-run log not written"), std::string::npos) << told[0];
    EXPECT_EQ(Contents(folder_), "a file where the folder goes\n");
}

}  // namespace
