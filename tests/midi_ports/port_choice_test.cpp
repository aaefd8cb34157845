// Which port a name opens, the same for the real ports and the fake.
#include "midiport/port_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "midiport/midi_ports.h"

namespace midiport {
namespace {

// `opened` is a zero-based place in `names`, and nullopt means that nothing may open. GoogleTest
// finds PrintTo through the argument's type and prints `what` for the parameter instead of its raw
// bytes.
struct Case {
    const char* what;
    std::vector<std::string> names;
    std::string asked;
    std::optional<std::size_t> opened;
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }
};

class FirstPortNamedTest : public testing::TestWithParam<Case> {};

TEST_P(FirstPortNamedTest, OpensTheFirstPortContainingTheName) {
    const Case& c = GetParam();
    EXPECT_EQ(FirstPortNamed(c.names, c.asked), c.opened) << c.what;
}

// Two names share "X-Touch:out", so the cases can tell the first match (place 1) from a later one
// (place 2).
const std::vector<std::string> kPorts{"system:midi_capture_1", "X-Touch:out 1", "X-Touch:out 2",
                                      "nanoKONTROL2:midi/playback"};

// The empty name needs its own rule: every string contains the empty string, so a bare substring
// search would open place 0. In the last case the vanished port stays in the list as an empty
// name. Dropping it would move "X-Touch:out 1" from place 1 to place 0, and the wrong port would
// be opened.
INSTANTIATE_TEST_SUITE_P(Names, FirstPortNamedTest,
                         testing::Values(Case{"the whole name", kPorts, "X-Touch:out 2", 2},
                                         Case{"part of it: the first that has it", kPorts,
                                              "X-Touch", 1},
                                         Case{"from the middle", kPorts, "KONTROL", 3},
                                         Case{"case counts", kPorts, "x-touch", std::nullopt},
                                         Case{"in no name", kPorts, "Launchpad", std::nullopt},
                                         Case{"an empty name names none", kPorts, "", std::nullopt},
                                         Case{"no ports", {}, "X-Touch", std::nullopt},
                                         Case{"a port gone while listed keeps the others' places",
                                              {"", "X-Touch:out 1"},
                                              "X-Touch",
                                              1}));

TEST(PortChoice, SaysWhichWayAndWhatName) {
    EXPECT_EQ(NoPortText(Direction::kInput, "X-Touch"), "no MIDI input port named \"X-Touch\"");
    EXPECT_EQ(NoPortText(Direction::kOutput, ""), "no MIDI output port named \"\"");
    EXPECT_EQ(CannotOpenText(Direction::kOutput, "X-Touch", "busy"),
              "cannot open the MIDI output port named \"X-Touch\": busy");
}

// The spans are prefixes of the same four bytes, so only their length can change the answer. Both
// ends are refused: 0 bytes and 4.
TEST(PortChoice, DeliversOneToThreeBytes) {
    const std::vector<std::uint8_t> bytes{0x90, 0x3C, 0x64, 0x00};
    const std::span<const std::uint8_t> all(bytes);
    EXPECT_FALSE(IsDeliverable(all.first(0)));
    EXPECT_TRUE(IsDeliverable(all.first(1)));
    EXPECT_TRUE(IsDeliverable(all.first(2)));
    EXPECT_TRUE(IsDeliverable(all.first(kMaxMessageBytes)));
    EXPECT_FALSE(IsDeliverable(all.first(4)));
}

}  // namespace
}  // namespace midiport
