// Requests byte for byte, against golden frames worked out by hand from the
// frame rules (device type 0x42, id 0x07).
#include "link/frame.h"

#include <gtest/gtest.h>

#include <set>

#include "hex.h"
#include "link/command_catalogue.h"

namespace {

using devlink::BuildRequest;
using testing_support::FromHex;
using testing_support::ToHex;

// The payload and the whole frame are hex text with bytes parted by spaces, as ToHex writes them.
// An empty payload string stands for a request without payload.
struct GoldenRequest {
    std::uint8_t code;
    const char* payload;
    const char* frame;
};

// In these frames the total length stands at offset 2, the device type and id at 4 and 5, the
// command code at 16 and any payload from 17. The checksum follows, low byte first, then AE. For
// CMD_PGM with 09 the sum is A5+6C+15+42+07+01+80+09 = 0x01F9, sent as F9 01. The sum takes in the
// length byte, so a longer payload changes it twice.
const GoldenRequest kGoldenRequests[] = {
    {devlink::CMD_F3, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 22 91 01 AE"},
    {devlink::CMD_READ_STATE, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 49 B8 01 AE"},
    {devlink::CMD_PGM, "09", "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 80 09 F9 01 AE"},
    {devlink::CMD_PVW, "02", "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 81 02 F3 01 AE"},
    {devlink::CMD_CUT, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 83 F2 01 AE"},
    {devlink::CMD_AUTO, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 84 F3 01 AE"},
    {devlink::CMD_FTB, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 85 F4 01 AE"},
    {devlink::CMD_PIP, "01", "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 86 01 F7 01 AE"},
    {devlink::CMD_TRANS_MIX, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 8D FC 01 AE"},
    {devlink::CMD_TRANS_FADE, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 8E FD 01 AE"},
    {devlink::CMD_TRANS_WIPE, "25",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 92 25 27 02 AE"},
    {devlink::CMD_PIP_BOR_EN, "01",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 9D 01 0E 02 AE"},
    {devlink::CMD_PIP_BOR_COLOR, "03",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 9E 03 11 02 AE"},
    {devlink::CMD_PIP_BOR_WIDTH, "07",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 9F 07 16 02 AE"},
    {devlink::CMD_PIP_X, "A0 05",
     "A5 6C 16 00 42 07 01 00 00 00 00 00 00 00 00 00 A0 A0 05 B6 02 AE"},
    {devlink::CMD_PIP_Y, "2A 03",
     "A5 6C 16 00 42 07 01 00 00 00 00 00 00 00 00 00 A1 2A 03 3F 02 AE"},
    {devlink::CMD_PIP_SIZE, "02", "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 A2 02 14 02 AE"},
    {devlink::CMD_OUTPUT_RESO, "01",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 A3 01 14 02 AE"},
    {devlink::CMD_RATE, "02", "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 B1 02 23 02 AE"},
    {devlink::CMD_AUDIO_CH1, "00",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 B9 00 29 02 AE"},
    {devlink::CMD_AUDIO_CH2, "07",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 BA 07 31 02 AE"},
    {devlink::CMD_AUDIO_MIX, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 CB 3A 02 AE"},
    {devlink::CMD_AUDIO_AFV, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 CC 3B 02 AE"},
    {devlink::CMD_STILL, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 CD 3C 02 AE"},
    {devlink::CMD_AUDIO_VOL1, "64",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 CE 64 A2 02 AE"},
    {devlink::CMD_AUDIO_VOL2, "00",
     "A5 6C 15 00 42 07 01 00 00 00 00 00 00 00 00 00 CF 00 3F 02 AE"},
    {devlink::CMD_F2, "", "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 D0 3F 02 AE"},
};

devlink::DeviceRecord Device(std::uint8_t type, std::uint8_t id) {
    devlink::DeviceRecord record;
    record.devType = type;
    record.devId = id;
    return record;
}

TEST(Frame, EveryControlRequestMatchesItsGoldenFrame) {
    for (const GoldenRequest& golden : kGoldenRequests) {
        // The payload text goes through FromHex while the built frame goes through ToHex, so a
        // mismatch is reported as two readable hex strings.
        const auto payload = FromHex(golden.payload);
        const devlink::Frame frame = BuildRequest(Device(0x42, 0x07), golden.code, payload);
        EXPECT_EQ(ToHex(frame.view()), golden.frame) << devlink::FindCommand(golden.code)->name;
        // The catalogue's length counts the whole frame and not just the payload: 20 for CMD_CUT,
        // 21 with a one-byte payload, 22 for CMD_PIP_X.
        EXPECT_EQ(frame.size, devlink::FindCommand(golden.code)->length);
    }
}

TEST(Frame, EveryCatalogueEntryHasAGoldenCase) {
    std::set<std::uint8_t> covered{devlink::CMD_SEARCH, devlink::CMD_SET_IP};  // own tests below
    for (const GoldenRequest& golden : kGoldenRequests) covered.insert(golden.code);
    // The check runs from the catalogue to the table, so a command added to the catalogue fails
    // here until it gets a golden row or a place in the set above.
    for (const devlink::CommandInfo& command : devlink::kCommandCatalogue) {
        EXPECT_TRUE(covered.count(command.code)) << command.name << " has no golden frame";
    }
}

TEST(Frame, CutForDeviceZeroEndsWithTheWorkedChecksum) {
    // With no payload argument the frame is the bare 20 bytes. Type and id add nothing here, so
    // the sum is A5+6C+14+01+83 = 0x01A9, the base that the next test builds on.
    const devlink::Frame frame = BuildRequest(Device(0, 0), devlink::CMD_CUT);
    EXPECT_EQ(ToHex(frame.view()), "A5 6C 14 00 00 00 01 00 00 00 00 00 00 00 00 00 83 A9 01 AE");
}

TEST(Frame, CutChecksumFollowsTheDeviceBytes) {
    // 0x01A9 + T + I, low byte first: 0x01A9 + 0xFE + 0xFD = 0x03A4.
    const devlink::Frame frame = BuildRequest(Device(0xFE, 0xFD), devlink::CMD_CUT);
    // In a frame without payload, offsets 17 to 19 hold the checksum's low byte, its high byte and
    // the end byte. Both device bytes are large here, so the sum carries into the high byte.
    EXPECT_EQ(ToHex({frame.bytes.data() + 17, 3}), "A4 03 AE");
}

TEST(Frame, PositionIsSentLowByteFirst) {
    // 1440 is 0x05A0, so A0 must come before 05. The two payload bytes take the frame from 20 to
    // 22 bytes, which puts the end byte at offset 21.
    const devlink::Frame frame =
        devlink::BuildPositionRequest(Device(0, 0), devlink::CMD_PIP_X, 1440);
    ASSERT_EQ(frame.size, 22u);
    EXPECT_EQ(frame.bytes[17], 0xA0);
    EXPECT_EQ(frame.bytes[18], 0x05);
    EXPECT_EQ(frame.bytes[21], 0xAE);
}

TEST(Frame, SearchRequestCarriesTheLocalTimeInBcd) {
    // Friday 15 March 2024, 09:07:05.
    const net::LocalDateTime now{2024, 3, 15, 5, 9, 7, 5};
    // The search frame has 81 FF where the other requests carry the device's type and id. Seven
    // time bytes follow the code FF, so the length is 20 + 7 = 27, or 1B.
    EXPECT_EQ(ToHex(devlink::BuildSearchRequest(now).view()),
              "A5 6C 1B 00 81 FF 01 00 00 00 00 00 00 00 00 00 FF 24 03 15 05 09 07 05 02 04 AE");
}

TEST(Frame, SearchRequestEncodesTwoDigitFieldsAsBcd) {
    const net::LocalDateTime now{2099, 12, 31, 6, 23, 59, 58};
    const devlink::Frame frame = devlink::BuildSearchRequest(now);
    // Each decimal digit fills half a byte: 59 goes out as 0x59, where plain binary would give
    // 0x3B. Of the year only the last two digits are sent, and the weekday, 6, is taken from the
    // struct and sent after the day.
    EXPECT_EQ(ToHex({frame.bytes.data() + 17, 7}), "99 12 31 06 23 59 58");
}

TEST(Frame, SetIpCarriesTheAddressAndAZeroFixedByte) {
    // Elements after the first four are zero-initialised, so only 0A and 07 add to the sum from
    // the payload. The fixed byte of the test's name is at offset 6: 00 here, 01 in the control
    // requests. The total is A5+6C+20+42+07+05+0A+07 = 0x0190.
    std::array<std::uint8_t, devlink::kSetIpPayloadLength> payload{10, 0, 0, 7};
    EXPECT_EQ(ToHex(devlink::BuildSetIpRequest(Device(0x42, 0x07), payload).view()),
              "A5 6C 20 00 42 07 00 00 00 00 00 00 00 00 00 00 05 0A 00 00 07 00 00 00 00 00 00 00 "
              "00 90 01 AE");
}

TEST(Frame, ChecksumIsTheByteSumModulo65536) {
    // The sum only passes 65535 from 258 bytes of FF on, since 257 * 255 is exactly 65535; 300
    // bytes make sure that it wraps.
    const std::vector<std::uint8_t> all_ff(300, 0xFF);  // 76500 wraps to 10964
    EXPECT_EQ(devlink::FrameChecksum(all_ff), 76500 % 65536);
    EXPECT_EQ(devlink::FrameChecksum({}), 0);
}

}  // namespace
