// The device side of the wire: which requests the simulator accepts, and the
// exact bytes of its answers.
#include "device_codec.h"

#include <gtest/gtest.h>

#include <array>

#include "hex.h"
#include "link/command_catalogue.h"
#include "link/discovery.h"
#include "link/frame.h"

namespace {

using testing_support::FromHex;

// Tests the simulator's codec against the link library: requests built by devlink go through
// sim::DecodeRequest, and encoded answers are compared with fixed bytes or read back through
// devlink. Helpers take a valid frame, alter it and reseal it, so that a refusal can be pinned to
// one fault. They rely on a layout with the code at offset 16, the payload from 17, then a
// two-byte checksum, low byte first, and an end byte: 20 bytes without payload.
constexpr sim::Identity kIdentity{0x42, 0x07, 0x21};

devlink::DeviceRecord Target() {
    devlink::DeviceRecord record;
    record.devType = kIdentity.dev_type;
    record.devId = kIdentity.dev_id;
    return record;
}

// Rewrites the checksum after a test changed a byte it covers.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> frame) {
    // The last three bytes, checksum and end byte, stay out of the sum, so the frame must hold at
    // least three. In a 20-byte frame, bytes 0 to 16 are summed and the result goes to 17 and 18.
    const std::size_t summed = frame.size() - 3;
    const std::uint16_t sum = devlink::FrameChecksum({frame.data(), summed});
    frame[summed] = static_cast<std::uint8_t>(sum & 0xFF);
    frame[summed + 1] = static_cast<std::uint8_t>(sum >> 8);
    return frame;
}

// Copies the bytes into a vector, so that they outlive the local frame and a caller can alter
// them.
std::vector<std::uint8_t> RequestFor(const devlink::CommandInfo& command) {
    devlink::Frame frame;
    if (command.code == devlink::CMD_SEARCH) {
        frame = devlink::BuildSearchRequest({2024, 3, 15, 5, 9, 7, 5});
    } else if (command.code == devlink::CMD_SET_IP) {
        const std::array<std::uint8_t, devlink::kSetIpPayloadLength> payload = {10, 0, 0, 7};
        frame = devlink::BuildSetIpRequest(Target(), payload);
    } else {
        const std::array<std::uint8_t, 2> payload = {0x34, 0x12};
        // A length of 20 takes no payload byte and 22 takes both. A catalogue entry longer than 22
        // needs a branch of its own, because first() must not ask for more than the array holds.
        frame = devlink::BuildRequest(Target(), command.code,
                                      std::span(payload).first(command.length - 20u));
    }
    const auto view = frame.view();
    return {view.begin(), view.end()};
}

TEST(DeviceCodec, AcceptsEveryRequestOfTheCatalogue) {
    for (const devlink::CommandInfo& command : devlink::kCommandCatalogue) {
        SCOPED_TRACE(command.name);
        const std::vector<std::uint8_t> frame = RequestFor(command);
        const sim::DecodedRequest decoded = sim::DecodeRequest(frame);
        ASSERT_EQ(decoded.fault, sim::FrameFault::kNone) << sim::DescribeFault(decoded.fault);
        EXPECT_EQ(decoded.request.code, command.code);
        EXPECT_EQ(decoded.request.payload.size(), command.length - 20u);
        // The search request is built without Target(), so it has no type or id to compare.
        if (command.code != devlink::CMD_SEARCH) {
            EXPECT_EQ(decoded.request.dev_type, kIdentity.dev_type);
            EXPECT_EQ(decoded.request.dev_id, kIdentity.dev_id);
        }
    }
}

// 1440 is 0x05A0 and travels low byte first; the decoder hands over A0 05 as received and leaves
// joining the two bytes to its caller.
TEST(DeviceCodec, PayloadKeepsItsByteOrder) {
    const auto frame = devlink::BuildPositionRequest(Target(), devlink::CMD_PIP_X, 1440);
    const sim::DecodedRequest decoded = sim::DecodeRequest(frame.view());
    ASSERT_EQ(decoded.fault, sim::FrameFault::kNone);
    EXPECT_EQ(decoded.request.payload, (std::vector<std::uint8_t>{0xA0, 0x05}));
}

struct MalformedCase {
    const char* name;
    std::vector<std::uint8_t> frame;
    sim::FrameFault fault;
};

std::vector<std::uint8_t> Cut() {
    const auto frame = devlink::BuildRequest(Target(), devlink::CMD_CUT);
    return {frame.view().begin(), frame.view().end()};
}

// Leaves the checksum stale. Callers reseal the result to reach another check, or keep it as it is
// to provoke the checksum fault. The offset must lie inside the frame.
std::vector<std::uint8_t> With(std::vector<std::uint8_t> frame, std::size_t offset,
                               std::uint8_t value) {
    frame[offset] = value;
    return frame;
}

TEST(DeviceCodec, RejectsMalformedFramesWithTheReason) {
    using sim::FrameFault;
    const std::vector<std::uint8_t> cut = Cut();
    std::vector<std::uint8_t> cut_with_payload = Cut();
    // Offset 17 is where the checksum began, so the new byte becomes a one-byte payload and the
    // frame grows to 21 bytes. The length field must follow, as a mismatch there is a fault of its
    // own.
    cut_with_payload.insert(cut_with_payload.begin() + 17, 0x01);
    cut_with_payload[2] = 21;
    // Frames changed under the sum are resealed unless the checksum fault is the one wanted; the
    // end byte lies outside the sum and needs no resealing. A length high byte of 1 claims 256 +
    // 20 = 276 bytes for a frame of 20. The value accepted at offset 6 depends on the code: 0 is
    // refused for CUT, 1 for the address change.
    const std::vector<MalformedCase> cases = {
        {"empty", {}, FrameFault::kTooShort},
        {"19 bytes", std::vector<std::uint8_t>(cut.begin(), cut.end() - 1), FrameFault::kTooShort},
        {"start byte", Resealed(With(Cut(), 0, 0xA4)), FrameFault::kStart},
        {"marker", Resealed(With(Cut(), 1, 0x6D)), FrameFault::kMarker},
        {"length field", Resealed(With(Cut(), 2, 21)), FrameFault::kLengthField},
        {"length high byte", Resealed(With(Cut(), 3, 1)), FrameFault::kLengthField},
        {"end byte", With(Cut(), 19, 0xAF), FrameFault::kEnd},
        {"checksum low", With(Cut(), 17, 0x00), FrameFault::kChecksum},
        {"checksum high", With(Cut(), 18, 0x07), FrameFault::kChecksum},
        {"payload byte changed, sum kept", With(Cut(), 10, 0x01), FrameFault::kChecksum},
        {"unknown code", Resealed(With(Cut(), 16, 0x50)), FrameFault::kUnknownCode},
        {"CUT with a payload byte", Resealed(cut_with_payload), FrameFault::kLengthForCode},
        {"fixed byte 0 on a control request", Resealed(With(Cut(), 6, 0x00)),
         FrameFault::kFixedByte},
        {"fixed byte 1 on the address change",
         Resealed(With(RequestFor(*devlink::FindCommand(devlink::CMD_SET_IP)), 6, 0x01)),
         FrameFault::kFixedByte},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim::DecodeRequest(c.frame).fault, c.fault);
    }
}

// The length 0x20 counts the whole frame, end byte included. The 29 bytes before the checksum add
// up to 0x0543, stored as 43 05.
TEST(DeviceCodec, SearchAnswerGoldenBytes) {
    EXPECT_EQ(sim::EncodeSearchAnswer(kIdentity, "CAM1"),
              FromHex("A5 6C 20 00 42 07 01 00 00 00 00 00 00 00 21 00 FF 00"
                      "43 41 4D 31 2D 78 2D 36 32 38 34 43 05 AE"));
}

TEST(DeviceCodec, SearchAnswerIsReadByTheLinkAsOneEntry) {
    struct Case {
        const char* name;
        std::size_t listed_length;
    };
    // An empty name must still give one entry, of length 0, and the space in the third name counts
    // towards its 8.
    for (const Case& c : {Case{"CAM1", 4}, Case{"", 0}, Case{"STUDIO 2", 8}}) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> answer = sim::EncodeSearchAnswer(kIdentity, c.name);
        EXPECT_TRUE(devlink::IsSearchAnswer(answer));
        // Braces make a vector of one element, the expected length; parentheses would make that
        // many zeros.
        EXPECT_EQ(devlink::SearchAnswerNameLengths(answer),
                  std::vector<std::size_t>{c.listed_length});
        EXPECT_EQ(answer[devlink::kDevTypeOffset], kIdentity.dev_type);
        EXPECT_EQ(answer[devlink::kDevIdOffset], kIdentity.dev_id);
        EXPECT_EQ(answer[devlink::kVariantOffset], kIdentity.dev_variant);
    }
}

TEST(DeviceCodec, AcknowledgementGoldenBytes) {
    struct Case {
        const char* name;
        std::uint8_t code;
        std::uint8_t status;
        std::uint16_t value;
        bool two_bytes;
        const char* hex;
    };
    // The status sits at offset 17 and the value starts at 18. A two-byte value lengthens the
    // frame from 0x16 to 0x17 bytes. In the first case the bytes before the checksum add up to
    // 0x0215, stored as 15 02.
    const Case cases[] = {
        {"border width 5", devlink::CMD_PIP_BOR_WIDTH, 0, 5, false,
         "A5 6C 16 00 42 07 01 00 00 00 00 00 00 00 00 00 9F 00 05 15 02 AE"},
        {"refused format", devlink::CMD_OUTPUT_RESO, 1, 7, false,
         "A5 6C 16 00 42 07 01 00 00 00 00 00 00 00 00 00 A3 01 07 1C 02 AE"},
        {"position 1440 low byte first", devlink::CMD_PIP_X, 0, 1440, true,
         "A5 6C 17 00 42 07 01 00 00 00 00 00 00 00 00 00 A0 00 A0 05 B7 02 AE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim::EncodeAcknowledgement(kIdentity, c.code, c.status, c.value, c.two_bytes),
                  FromHex(c.hex));
    }
}

TEST(DeviceCodec, StateReplyPlacesEveryFieldAtItsOffset) {
    using S = devlink::SwitcherAllData;
    struct Place {
        std::uint8_t S::*member;
        std::size_t offset;
    };
    const Place places[] = {
        {&S::pgmCh, 33},         {&S::pvwCh, 34},         {&S::AudioType, 35},
        {&S::AudioCh1, 36},      {&S::AudioVol1, 37},     {&S::AudioCh2, 38},
        {&S::AudioVol2, 39},     {&S::TransType, 40},     {&S::WipeType, 41},
        {&S::FTB, 42},           {&S::PIP_State, 43},     {&S::PIP_Bor_En, 44},
        {&S::PIP_Bor_Color, 45}, {&S::PIP_Bor_Width, 46}, {&S::PIP_Size, 47},
        {&S::PIP_Rect_X_H, 48},  {&S::PIP_Rect_X_L, 49},  {&S::PIP_Rect_Y_H, 50},
        {&S::PIP_Rect_Y_L, 51},  {&S::StillState, 52},    {&S::Rate, 53},
        {&S::outputReso, 54},    {&S::RtdSource, 55},
    };
    S state;
    // The 23 fields get 0x60 to 0x76, a different value for each, so two swapped fields show up.
    std::uint8_t value = 0x60;
    for (const Place& place : places) state.*place.member = value++;

    const std::vector<std::uint8_t> reply = sim::EncodeStateReply(kIdentity, state);
    // Offsets up to 55 are read below, so a shorter reply has to end the test here.
    ASSERT_GE(reply.size(), 56u);
    EXPECT_EQ(reply[devlink::kCodeOffset], devlink::CMD_READ_STATE);
    EXPECT_EQ(reply[2] | reply[3] << 8, static_cast<int>(reply.size()));
    EXPECT_EQ(reply.back(), devlink::kFrameEnd);
    for (const Place& place : places) {
        EXPECT_EQ(reply[place.offset], state.*place.member) << "offset " << place.offset;
    }
    const std::size_t summed = reply.size() - 3;
    EXPECT_EQ(reply[summed] | reply[summed + 1] << 8,
              devlink::FrameChecksum({reply.data(), summed}));
}

// The record holds 1440 as 05 A0, the reverse of the A0 05 in position requests and
// acknowledgements.
TEST(DeviceCodec, PositionInTheStateReplyIsHighByteFirst) {
    devlink::SwitcherAllData state;
    state.PIP_Rect_X_H = 0x05;
    state.PIP_Rect_X_L = 0xA0;
    const std::vector<std::uint8_t> reply = sim::EncodeStateReply(kIdentity, state);
    EXPECT_EQ(reply[48], 0x05);
    EXPECT_EQ(reply[49], 0xA0);
}

TEST(DeviceCodec, RecordBytesRoundTrip) {
    std::array<std::uint8_t, devlink::kSwitcherStateSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xC0 + i);
    const devlink::SwitcherAllData state = sim::StateFromBytes(bytes);
    // A round trip alone would also pass if both conversions misplaced fields in the same way, so
    // the first and last bytes are checked by name: index 22 holds 0xC0 + 22 = 0xD6.
    EXPECT_EQ(state.pgmCh, 0xC0);
    EXPECT_EQ(state.RtdSource, 0xC0 + 22);
    EXPECT_EQ(sim::StateBytes(state), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace
