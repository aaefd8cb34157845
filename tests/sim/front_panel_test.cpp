// The simulator's front panel: each command line, and the lines it refuses.
#include "front_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_panel_lines.h"
#include "link/command_catalogue.h"

namespace {

using Kind = sim::FrontPanelCommand::Kind;

// Covers the path from typed bytes to front panel commands. sim::FrontPanelLines collects bytes
// across reads and gives out lines, and sim::ParseFrontPanelLine turns one line into a key press,
// a field change, a silence switch or a device selection. A parse has three outcomes: a command,
// an error text, or neither for a line to ignore. sim::ShownControlText makes typed text
// printable. The splitter keeps an unfinished line between calls, so Finish comes after the last
// Take.
struct PressCase {
    const char* line;
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
};

TEST(FrontPanel, KeysBecomeTheRequestsTheDevicesOwnKeysMake) {
    // "bar" is another name for input 9 and may be written in capitals, though the command word
    // may not. Tabs, extra spaces and a trailing carriage return are dropped. Keys without an
    // argument give an empty payload.
    const std::vector<PressCase> cases = {
        {"pgm 3", devlink::CMD_PGM, {3}},   {"pgm bar", devlink::CMD_PGM, {9}},
        {"pgm BAR", devlink::CMD_PGM, {9}}, {"pgm 9", devlink::CMD_PGM, {9}},
        {"pvw 1", devlink::CMD_PVW, {1}},   {"pvw 4", devlink::CMD_PVW, {4}},
        {"cut", devlink::CMD_CUT, {}},      {"auto", devlink::CMD_AUTO, {}},
        {"ftb", devlink::CMD_FTB, {}},      {"  pgm\t2  \r", devlink::CMD_PGM, {2}},
    };
    for (const PressCase& c : cases) {
        const sim::ParsedPanelLine parsed = sim::ParseFrontPanelLine(c.line);
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command->kind, Kind::kPress) << c.line;
        EXPECT_EQ(parsed.command->press.code, c.code) << c.line;
        EXPECT_EQ(parsed.command->press.payload, c.payload) << c.line;
    }
}

TEST(FrontPanel, SetNamesAnyFieldOfTheRecord) {
    for (const devlink::SwitcherField& field : devlink::kSwitcherFields) {
        const std::string line = std::string("set ") + field.name + " 0x2A";
        const sim::ParsedPanelLine parsed = sim::ParseFrontPanelLine(line);
        ASSERT_TRUE(parsed.command) << line << ": " << parsed.error;
        EXPECT_EQ(parsed.command->kind, Kind::kSet);
        // Compares the member pointer, not the name, so the field found must lead to the same byte
        // of the record.
        EXPECT_EQ(parsed.command->field->member, field.member) << line;
        EXPECT_EQ(parsed.command->value, 0x2A);
    }
    const sim::ParsedPanelLine volume = sim::ParseFrontPanelLine("set AudioVol1 80");
    ASSERT_TRUE(volume.command);
    EXPECT_EQ(volume.command->value, 80);
    EXPECT_EQ(volume.command->text, "set AudioVol1 80");
}

TEST(FrontPanel, SilentAndDeviceSelection) {
    const auto on = sim::ParseFrontPanelLine("silent on");
    const auto off = sim::ParseFrontPanelLine("silent off");
    ASSERT_TRUE(on.command && off.command);
    EXPECT_EQ(on.command->kind, Kind::kSilent);
    EXPECT_TRUE(on.command->silent);
    EXPECT_FALSE(off.command->silent);

    const auto one = sim::ParseFrontPanelLine("device SIM2");
    const auto all = sim::ParseFrontPanelLine("device all");
    ASSERT_TRUE(one.command && all.command);
    EXPECT_EQ(one.command->kind, Kind::kDevice);
    EXPECT_EQ(one.command->device, "SIM2");
    // The word "all" comes back as an empty device name, which users of the command must read as
    // no restriction.
    EXPECT_EQ(all.command->device, "");
}

TEST(FrontPanel, BlankLinesAndCommentsAreNoCommand) {
    for (const char* line : {"", "   ", "\t\r", "# pgm 3", "#"}) {
        // Neither a command nor an error: the caller can skip such a line without reporting it.
        const sim::ParsedPanelLine parsed = sim::ParseFrontPanelLine(line);
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_EQ(parsed.error, "") << line;
    }
}

TEST(FrontPanel, BadLinesAreRefusedWithAReason) {
    // Covers missing, surplus and unknown words as well as values out of range: 0 and 5 are no
    // inputs, and 0x100 and 256 don't fit in a byte. Field names and command words must match in
    // case, so "audiovol1" and "PGM" are refused. An escape character inside a word makes it
    // unknown.
    const std::vector<std::string> bad_lines = {"pgm",
                                                "pgm 5",
                                                "pgm 0",
                                                "pgm 1 2",
                                                "pvw -1",
                                                "pvw 0x100",
                                                "cut now",
                                                "auto 1",
                                                "set",
                                                "set AudioVol1",
                                                "set NoSuchField 1",
                                                "set audiovol1 1",
                                                "set AudioVol1 256",
                                                "set AudioVol1 x",
                                                "set AudioVol1 1 2",
                                                "silent",
                                                "silent yes",
                                                "device",
                                                "device A B",
                                                "swap",
                                                "PGM 1",
                                                "pgm\x1b[31m 1"};
    for (const std::string& line : bad_lines) {
        const sim::ParsedPanelLine parsed = sim::ParseFrontPanelLine(line);
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_NE(parsed.error, "") << line;
    }
}

TEST(FrontPanel, ShownTextEscapesEverythingButPrintableAscii) {
    EXPECT_EQ(sim::ShownControlText("pgm 3"), "pgm 3");
    // The backslash is escaped too, as \x5C, so a typed backslash can't be mistaken for the start
    // of an escape. The last two bytes form one UTF-8 character but are escaped one by one.
    EXPECT_EQ(sim::ShownControlText("\x1b[2J\\\x7f\xc3\xa9"), "\\x1B[2J\\x5C\\x7F\\xC3\\xA9");
    // The explicit length of 3 keeps the zero byte, where a plain literal would end after "a".
    EXPECT_EQ(sim::ShownControlText(std::string("a\0b", 3)), "a\\x00b");
}

std::vector<sim::PanelLine> TakeAll(sim::FrontPanelLines& lines, const std::string& bytes) {
    return lines.Take({bytes.data(), bytes.size()});
}

TEST(FrontPanelLines, LinesAreCutAtNewlinesAcrossReads) {
    sim::FrontPanelLines lines;
    EXPECT_TRUE(TakeAll(lines, "pgm").empty());
    // The "pgm" held from the first read is completed to "pgm 3", while "pv" waits for the next
    // one. An empty line is still given out, and after a final newline Finish has nothing left.
    const auto first = TakeAll(lines, " 3\ncut\npv");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].text, "pgm 3");
    EXPECT_EQ(first[1].text, "cut");
    const auto second = TakeAll(lines, "w 2\n\n");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].text, "pvw 2");
    EXPECT_EQ(second[1].text, "");
    EXPECT_FALSE(lines.Finish());
}

TEST(FrontPanelLines, AnOverlongLineIsCutMarkedAndSkippedToItsNewline) {
    sim::FrontPanelLines lines;
    // Ten times the limit arrives without a newline and gives no line yet. The second flood
    // continues the same line, so its newline yields a single cut line, and "ftb" after it is read
    // normally.
    const std::string flood(10 * sim::kMaxPanelLineLength, 'x');
    EXPECT_TRUE(TakeAll(lines, flood).empty());
    const auto taken = TakeAll(lines, flood + "\nftb\n");
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(taken[0].too_long);
    EXPECT_EQ(taken[0].text.size(), sim::kMaxPanelLineLength);
    EXPECT_FALSE(taken[1].too_long);
    EXPECT_EQ(taken[1].text, "ftb");

    // The limit is inclusive: a line of exactly the maximum length is not marked.
    const std::string exact(sim::kMaxPanelLineLength, 'y');
    const auto fits = TakeAll(lines, exact + "\n");
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_FALSE(fits[0].too_long);
}

TEST(FrontPanelLines, TheLastLineWithoutNewlineIsGivenAtTheEnd) {
    sim::FrontPanelLines lines;
    EXPECT_TRUE(TakeAll(lines, "cut\nauto").size() == 1u);
    const auto last = lines.Finish();
    // Finish hands over the rest once; a second call finds nothing.
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text, "auto");
    EXPECT_FALSE(lines.Finish());
}

}  // namespace
