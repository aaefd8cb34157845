// TSL UMD 5.0 packets byte for byte, and the tally each source shows.
#include "bridge/tsl_umd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/source_tally.h"
#include "hex.h"

namespace {

using bridge::Tally;
using bridge::TslDisplay;
using testing_support::FromHex;
using testing_support::ToHex;

// Checks the encoder and the tally choice separately. Display builds the input for the packet
// tests, which compare EncodeTslPacket's output with bytes written out by hand, so a mistake in
// the encoder cannot hide behind a matching one in a decoder. The SourceTally tests start from a
// switcher state instead and look at the displays SourceTallies makes of it, before any encoding.
TslDisplay Display(std::uint16_t index, Tally right, Tally text, Tally left, std::string label,
                   std::uint8_t brightness = bridge::kFullBrightness) {
    return {index, right, text, left, brightness, std::move(label)};
}

// Spaces in hex only set the six header bytes apart from the display that follows.
struct PacketCase {
    const char* name;
    std::uint16_t screen;
    TslDisplay display;
    const char* hex;
};

// The first two bytes count what follows them: for the label "1", 4 header bytes, 6 display bytes
// and 1 label byte make 0B. The control byte holds right, text, left and brightness, two bits each
// from the lowest up. In the third case red 1, green 2, amber 3 and brightness 1 give 1 + 8 + 48 +
// 64 = 0x79.
TEST(TslUmd, PacketsByteForByte) {
    const std::vector<PacketCase> cases = {
        {"input 1 on program", 0, Display(1, Tally::kRed, Tally::kRed, Tally::kRed, "1"),
         "0B 00 00 00 00 00  01 00 D5 00 01 00 31"},
        {"BAR off", 0, Display(5, Tally::kOff, Tally::kOff, Tally::kOff, "BAR"),
         "0D 00 00 00 00 00  05 00 C0 00 03 00 42 41 52"},
        {"each field low byte first, each tally in its bits", 0x0304,
         Display(0x0102, Tally::kRed, Tally::kGreen, Tally::kAmber, "CAM", 1),
         "0D 00 00 00 04 03  02 01 79 00 03 00 43 41 4D"},
        {"no label", 0, Display(2, Tally::kGreen, Tally::kOff, Tally::kOff, ""),
         "0A 00 00 00 00 00  02 00 C2 00 00 00"},
    };
    for (const PacketCase& c : cases) {
        // The expected text goes through FromHex and ToHex so that its spacing does not matter,
        // and a failure prints both packets as hex.
        EXPECT_EQ(ToHex(bridge::EncodeTslPacket(c.screen, c.display)), ToHex(FromHex(c.hex)))
            << c.name;
    }
}

TEST(TslUmd, ALongLabelIsCutAndTheCountFollows) {
    const std::vector<std::uint8_t> packet = bridge::EncodeTslPacket(
        0, Display(1, Tally::kOff, Tally::kOff, Tally::kOff, std::string(300, 'x')));
    ASSERT_EQ(packet.size(), 2 + 4 + 6 + bridge::kMaxTslLabel);
    // The count leaves out its own two bytes, hence 2 less than the packet size. With the high
    // byte 0, the whole count must fit in the low one.
    EXPECT_EQ(packet[0], 4 + 6 + bridge::kMaxTslLabel);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(packet[10], bridge::kMaxTslLabel);  // LENGTH
}

struct TallyCase {
    const char* name;
    std::uint8_t program;
    std::uint8_t preview;
    std::vector<Tally> tallies;  // inputs 1-4, then BAR
};

// Program and preview use codes 1 to 4 for the inputs and 9 for BAR. Code 0 matches no source, so
// nothing turns red in the last case while preview 4 still turns green.
TEST(SourceTally, ProgramRedPreviewGreenTheRestOff) {
    const std::vector<TallyCase> cases = {
        {"3 on program, BAR on preview",
         3,
         9,
         {Tally::kOff, Tally::kOff, Tally::kRed, Tally::kOff, Tally::kGreen}},
        {"BAR on program, 1 on preview",
         9,
         1,
         {Tally::kGreen, Tally::kOff, Tally::kOff, Tally::kOff, Tally::kRed}},
        {"one source on both: program wins",
         2,
         2,
         {Tally::kOff, Tally::kRed, Tally::kOff, Tally::kOff, Tally::kOff}},
        {"a code no source has",
         0,
         4,
         {Tally::kOff, Tally::kOff, Tally::kOff, Tally::kGreen, Tally::kOff}},
    };
    const std::vector<std::string> labels = {"1", "2", "3", "4", "BAR"};
    for (const TallyCase& c : cases) {
        devlink::SwitcherAllData state;
        state.pgmCh = c.program;
        state.pvwCh = c.preview;
        const std::vector<TslDisplay> displays = bridge::SourceTallies(state);
        ASSERT_EQ(displays.size(), 5u) << c.name;
        for (std::size_t i = 0; i < displays.size(); ++i) {
            // The index is the place in the list, not the switcher's code: BAR is 5 here although
            // its code is 9.
            EXPECT_EQ(displays[i].index, i + 1) << c.name;
            EXPECT_EQ(displays[i].label, labels[i]) << c.name;
            EXPECT_EQ(displays[i].text, c.tallies[i]) << c.name << " source " << labels[i];
            EXPECT_EQ(displays[i].left, c.tallies[i]) << c.name << " source " << labels[i];
            EXPECT_EQ(displays[i].right, c.tallies[i]) << c.name << " source " << labels[i];
        }
    }
}

TEST(SourceTally, NoStateKnownEveryTallyOff) {
    for (const TslDisplay& display : bridge::SourceTallies(std::nullopt)) {
        EXPECT_EQ(display.text, Tally::kOff) << display.label;
        // An unknown state turns the tallies off but does not dim the display.
        EXPECT_EQ(display.brightness, bridge::kFullBrightness);
    }
}

}  // namespace
