// MIDI messages byte for byte: the five kinds a control surface sends, both
// ways, a note on of velocity 0 taken as the release it is, and everything
// else refused without a byte read past the message.
#include "midi/midi_message.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

using midi::DecodeMidi;
using midi::EncodeMidi;
using midi::MessageKind;
using midi::MidiMessage;
using Bytes = std::vector<std::uint8_t>;

struct Golden {
    Bytes bytes;
    MidiMessage message;
};

const Golden kGolden[] = {
    {{0x90, 0x3C, 0x64}, {MessageKind::kNoteOn, 1, 60, 100}},
    {{0x9A, 0x08, 0x7F}, {MessageKind::kNoteOn, 11, 8, 127}},
    {{0x9F, 0x7F, 0x01}, {MessageKind::kNoteOn, 16, 127, 1}},
    {{0x80, 0x3C, 0x40}, {MessageKind::kNoteOff, 1, 60, 64}},
    {{0x8F, 0x00, 0x00}, {MessageKind::kNoteOff, 16, 0, 0}},
    {{0xB0, 0x07, 0x00}, {MessageKind::kControlChange, 1, 7, 0}},
    {{0xBA, 0x01, 0x7F}, {MessageKind::kControlChange, 11, 1, 127}},
    {{0xC2, 0x03}, {MessageKind::kProgramChange, 3, 3, 0}},
    {{0xCF, 0x7F}, {MessageKind::kProgramChange, 16, 127, 0}},
    // The pitch bend's 14 bits come least significant first.
    {{0xE8, 0x00, 0x40}, {MessageKind::kPitchBend, 9, 0, 8192}},
    {{0xE0, 0x01, 0x00}, {MessageKind::kPitchBend, 1, 0, 1}},
    {{0xE0, 0x00, 0x01}, {MessageKind::kPitchBend, 1, 0, 128}},
    {{0xE0, 0x7F, 0x7F}, {MessageKind::kPitchBend, 1, 0, 16383}},
    {{0xE0, 0x00, 0x00}, {MessageKind::kPitchBend, 1, 0, 0}},
};

TEST(MidiMessage, GoldenBytesDecodeToTheirMessage) {
    for (const Golden& golden : kGolden) {
        const auto decoded = DecodeMidi(golden.bytes);
        ASSERT_TRUE(decoded.has_value()) << testing::PrintToString(golden.bytes);
        EXPECT_EQ(*decoded, golden.message) << testing::PrintToString(golden.bytes);
    }
}

TEST(MidiMessage, GoldenMessagesEncodeToTheirBytes) {
    for (const Golden& golden : kGolden) {
        EXPECT_EQ(EncodeMidi(golden.message), golden.bytes) << testing::PrintToString(golden.bytes);
    }
}

TEST(MidiMessage, ANoteOnOfVelocityZeroIsANoteOffButIsSentAsItIs) {
    const auto decoded = DecodeMidi(Bytes{0x93, 0x24, 0x00});
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, (MidiMessage{MessageKind::kNoteOff, 4, 36, 0}));
    // A lamp unlit by a note on of velocity 0, as most surfaces take it.
    EXPECT_EQ(EncodeMidi({MessageKind::kNoteOn, 4, 36, 0}), (Bytes{0x93, 0x24, 0x00}));
}

TEST(MidiMessage, AnythingButAWholeChannelMessageOfTheFiveKindsIsRefused) {
    const Bytes refused[] = {
        {},
        {0x90},
        {0x90, 0x3C},              // cut short
        {0x90, 0x3C, 0x40, 0x00},  // run on
        {0xC0},
        {0xC0, 0x01, 0x02},
        {0xE0, 0x00},
        {0xA0, 0x3C, 0x40},                    // polyphonic aftertouch
        {0xD0, 0x40},                          // channel pressure
        {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},  // SysEx
        {0xF8},                                // clock
        {0xFE},                                // active sensing
        {0xFF},
        {0xF2, 0x00, 0x00},  // song position
        {0x3C, 0x40},        // running status: data bytes alone
        {0x90, 0x80, 0x40},  // a data byte with its top bit set
        {0x90, 0x3C, 0xFF},
        {0xB0, 0x07, 0x80},
        {0xC0, 0x80},
        {0xE0, 0x00, 0x80},
    };
    for (const Bytes& bytes : refused) {
        EXPECT_FALSE(DecodeMidi(bytes).has_value()) << testing::PrintToString(bytes);
    }
}

TEST(MidiMessage, NoByteIsReadPastTheMessage) {
    // The byte after the span would make a whole note on of it.
    const std::array<std::uint8_t, 3> buffer = {0x90, 0x3C, 0x40};
    EXPECT_FALSE(DecodeMidi(std::span(buffer).first(2)).has_value());
    EXPECT_FALSE(DecodeMidi(std::span(buffer).first(0)).has_value());
    EXPECT_TRUE(DecodeMidi(buffer).has_value());
}

TEST(MidiMessage, WhatNoMidiMessageIsEncodesToNothing) {
    const MidiMessage bad[] = {
        {MessageKind::kNoteOn, 0, 60, 100},       {MessageKind::kNoteOn, 17, 60, 100},
        {MessageKind::kNoteOn, 1, 128, 100},      {MessageKind::kNoteOff, 1, 60, 128},
        {MessageKind::kControlChange, 1, 7, 200}, {MessageKind::kProgramChange, 1, 3, 1},
        {MessageKind::kPitchBend, 1, 0, 16384},   {MessageKind::kPitchBend, 1, 5, 0},
    };
    for (const MidiMessage& message : bad) {
        EXPECT_TRUE(EncodeMidi(message).empty())
            << int(message.kind) << " " << int(message.channel) << " " << int(message.number) << " "
            << message.value;
    }
}

// Every status byte with data at and around the edges: whatever decodes
// encodes back to the same bytes (a note on of velocity 0 as a note off).
TEST(MidiMessage, WhateverDecodesEncodesBackToItsBytes) {
    const std::uint8_t data[] = {0x00, 0x01, 0x40, 0x7F, 0x80, 0xFF};
    std::set<Bytes> decoded;
    for (int status = 0; status <= 0xFF; ++status) {
        for (const std::uint8_t first : data) {
            for (const std::uint8_t second : data) {
                const Bytes three = {std::uint8_t(status), first, second};
                for (const std::size_t length : {1u, 2u, 3u}) {
                    const Bytes bytes(three.begin(), three.begin() + length);
                    const auto message = DecodeMidi(bytes);
                    if (!message) continue;
                    decoded.insert(bytes);
                    Bytes expected = bytes;
                    if ((status & 0xF0) == 0x90 && second == 0) expected[0] = status - 0x10;
                    EXPECT_EQ(EncodeMidi(*message), expected) << testing::PrintToString(bytes);
                }
            }
        }
    }
    // Each channel: note off, note on, controller and pitch bend with 4 x 4
    // data pairs, and a program change with 4.
    EXPECT_EQ(decoded.size(), 16u * (4 * 16 + 4));
}

}  // namespace
