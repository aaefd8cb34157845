// Runs the Lua dissector over a capture of known frames (the link's own
// requests, the switcher's answers, and damaged frames) and compares the
// dissected fields with what each frame carries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "hex.h"
#include "link/command_catalogue.h"
#include "link/frame.h"
#include "pcap_file.h"
#include "tshark_fields.h"

namespace wireshark_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Expected = std::vector<std::pair<std::string, std::string>>;
using testing_support::FromHex;

// Builds a list of named frames with the field values expected of each, writes them all to one
// capture, has tshark dissect it once, and checks each case against its own packet. The frames
// come from the link's request builders, from hex text, and from Answer(), which lays out replies
// by hand. A case is known by its index in Cases(), and that same index picks its datagram in the
// capture and its packet in the result, so the order of the list must hold throughout a run.
// AllCases() also adds default expectations, which makes an unexpected expert message fail a case
// that never mentions one.
constexpr std::uint32_t kPanelAddress = 0x0A4D0001;   // 10.77.0.1
constexpr std::uint32_t kDeviceAddress = 0x0A4D000B;  // 10.77.0.11
constexpr std::uint16_t kPort = 7000;
constexpr std::uint8_t kDevType = 0x42;
constexpr std::uint8_t kDevId = 0x07;
constexpr std::size_t kVariantOffset = 14;
// Two checksum bytes and the end byte. The checksum covers what comes before them.
constexpr std::size_t kTrailerLength = 3;

const char* const kProtocols = "eth:ethertype:ip:udp:vaz6284";
const char* const kExpertField = "_ws.expert.message";
const char* const kProtocolsField = "frame.protocols";

// One frame and what tshark must show for it. Only the listed fields are compared, so a case can
// name just the ones it is about.
struct GoldenCase {
    // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    // Picks the source and destination addresses in the capture; the bytes of the datagram do not
    // depend on it.
    bool to_device;
    Bytes datagram;
    Expected expected;
};

// Sets only the two values that the cases look for in the header, type 0x42 and id 0x07; the rest
// of the record keeps its defaults.
devlink::DeviceRecord Device() {
    devlink::DeviceRecord device;
    device.devType = kDevType;
    device.devId = kDevId;
    return device;
}

// Copies the bytes, so the result outlives the frame, which is often a temporary. The braces pick
// the vector's iterator-range constructor, not a list of two elements.
Bytes FromFrame(const devlink::Frame& frame) {
    return {frame.view().begin(), frame.view().end()};
}

// A request without an argument: 17 header bytes and the 3 closing bytes, 20 in all.
Bytes Request(std::uint8_t code) {
    return FromFrame(devlink::BuildRequest(Device(), code));
}
// A request with one argument byte at offset 17, which makes 21 bytes.
Bytes Request(std::uint8_t code, std::uint8_t argument) {
    return FromFrame(devlink::BuildRequest(Device(), code, argument));
}

// Rewrites the checksum of bytes 0..N-4 after a frame was altered.
Bytes Resummed(Bytes frame) {
    // The frame must hold at least the three closing bytes, or this unsigned subtraction wraps.
    // For a 20-byte frame the first 17 bytes are summed.
    const std::size_t summed = frame.size() - kTrailerLength;
    const std::uint16_t sum = devlink::FrameChecksum(std::span(frame).first(summed));
    // The low byte goes first: a sum of 0x01A9 is stored as A9 01. The end byte is left as it was,
    // so a frame with a wrong one stays wrong.
    frame[summed] = static_cast<std::uint8_t>(sum);
    frame[summed + 1] = static_cast<std::uint8_t>(sum >> 8);
    return frame;
}

// A switcher's answer as the switchers write it: the request header, the body
// from offset 17, length, checksum and end byte.
Bytes Answer(std::uint8_t code, const Bytes& body, std::uint8_t dev_type = kDevType,
             std::uint8_t variant = 0) {
    // Offsets 0 to 16, with the command code last. What is not set below stays zero.
    Bytes frame(17, 0);
    frame[0] = 0xA5;
    frame[1] = 0x6C;
    frame[4] = dev_type;
    frame[5] = kDevId;
    frame[6] = 0x01;
    frame[kVariantOffset] = variant;
    frame[16] = code;
    frame.insert(frame.end(), body.begin(), body.end());
    // Room for the checksum, then the end byte. This has to come before the length is written,
    // because the length counts these three bytes too.
    frame.insert(frame.end(), {0, 0, 0xAE});
    // The length is that of the whole frame, low byte first: a 2-byte body gives 17 + 2 + 3 = 22,
    // stored as 16 00. It lies within the summed bytes, so the checksum can only be worked out
    // afterwards.
    frame[2] = static_cast<std::uint8_t>(frame.size());
    frame[3] = static_cast<std::uint8_t>(frame.size() >> 8);
    return Resummed(std::move(frame));
}

// Takes the characters as raw bytes with no terminator, so a name can be joined with single bytes
// above 0x7F.
Bytes Text(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Gives the form in which the expected values write one-byte hexadecimal fields: lower case and at
// least two digits, so 7 becomes 0x07.
std::string Hex2(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

// Most frames come from the link's own builders, so a change of layout on one side only makes a
// case fail. The two worked examples are written out in hex and hold the layout fixed even if the
// builders change.
void AddRequests(std::vector<GoldenCase>& cases) {
    // The checksum can be followed by hand: A5 + 6C + 14 + 01 + 83 is 0x01A9, sent as A9 01. The
    // field shows the number, not the order of the bytes.
    cases.push_back({"cut_worked_example",
                     true,
                     FromHex("A5 6C 14 00 00 00 01 00 00 00 00 00 00 00 00 00 83 A9 01 AE"),
                     {{"vaz6284.start", "0xa5"},
                      {"vaz6284.marker", "0x6c"},
                      {"vaz6284.length", "20"},
                      {"vaz6284.dev_type", "0x00"},
                      {"vaz6284.dev_id", "0x00"},
                      {"vaz6284.fixed", "0x01"},
                      {"vaz6284.code", "0x83"},
                      {"vaz6284.kind", "request"},
                      {"vaz6284.checksum", "0x01a9"},
                      {"vaz6284.checksum.computed", "0x01a9"},
                      {"vaz6284.checksum.status", "1"},
                      {"vaz6284.end", "0xae"},
                      {"_ws.col.Info", "CMD_CUT request"}}});
    // Source 9 has a name in the Info column, while the source field keeps the bare number. The
    // next case shows that source 3 appears as a plain number in both.
    cases.push_back({"program_bar",
                     true,
                     Request(devlink::CMD_PGM, 9),
                     {{"vaz6284.dev_type", "0x42"},
                      {"vaz6284.dev_id", "0x07"},
                      {"vaz6284.length", "21"},
                      {"vaz6284.source", "9"},
                      {"_ws.col.Info", "CMD_PGM request: BAR"}}});
    cases.push_back({"preview_input_3",
                     true,
                     Request(devlink::CMD_PVW, 3),
                     {{"vaz6284.source", "3"}, {"_ws.col.Info", "CMD_PVW request: 3"}}});
    cases.push_back({"pip_key_on",
                     true,
                     Request(devlink::CMD_PIP, 1),
                     {{"vaz6284.pip_key", "1"}, {"_ws.col.Info", "CMD_PIP request: on"}}});
    // The rate counts from zero on the wire, so value 2 is shown as RATE3.
    cases.push_back({"rate_3",
                     true,
                     Request(devlink::CMD_RATE, 2),
                     {{"vaz6284.rate", "2"}, {"_ws.col.Info", "CMD_RATE request: RATE3"}}});
    cases.push_back({"volume_2",
                     true,
                     Request(devlink::CMD_AUDIO_VOL2, 100),
                     {{"vaz6284.volume", "100"}, {"_ws.col.Info", "CMD_AUDIO_VOL2 request: 100"}}});
    cases.push_back(
        {"border_enable",
         true,
         Request(devlink::CMD_PIP_BOR_EN, 1),
         {{"vaz6284.border_enable", "1"}, {"_ws.col.Info", "CMD_PIP_BOR_EN request: Enable"}}});
    cases.push_back(
        {"border_colour",
         true,
         Request(devlink::CMD_PIP_BOR_COLOR, 2),
         {{"vaz6284.border_color", "2"}, {"_ws.col.Info", "CMD_PIP_BOR_COLOR request: Blue"}}});
    cases.push_back(
        {"border_width",
         true,
         Request(devlink::CMD_PIP_BOR_WIDTH, 7),
         {{"vaz6284.border_width", "7"}, {"_ws.col.Info", "CMD_PIP_BOR_WIDTH request: 7"}}});
    cases.push_back(
        {"pip_size",
         true,
         Request(devlink::CMD_PIP_SIZE, 1),
         {{"vaz6284.pip_size", "1"}, {"_ws.col.Info", "CMD_PIP_SIZE request: medium"}}});
    // Positions go low byte first: 1440 is A0 05.
    cases.push_back({"pip_x_1440",
                     true,
                     FromFrame(devlink::BuildPositionRequest(Device(), devlink::CMD_PIP_X, 1440)),
                     {{"vaz6284.length", "22"},
                      {"vaz6284.pip_x", "1440"},
                      {"_ws.col.Info", "CMD_PIP_X request: 1440"}}});
    // 810 is 0x032A, so it travels as 2A 03. Read in the wrong order it would come out as 10755.
    cases.push_back({"pip_y_810",
                     true,
                     FromFrame(devlink::BuildPositionRequest(Device(), devlink::CMD_PIP_Y, 810)),
                     {{"vaz6284.pip_y", "810"}, {"_ws.col.Info", "CMD_PIP_Y request: 810"}}});

    // The argument bytes of the wipe command with the letter the Info column shows for each. The
    // field itself is expected in hexadecimal, hence Hex2 below.
    const std::pair<std::uint8_t, const char*> wipes[] = {
        {0x23, "L"}, {0x25, "U"}, {0x27, "R"}, {0x29, "D"}};
    for (const auto& [code, text] : wipes) {
        cases.push_back({std::string("wipe_") + text,
                         true,
                         Request(devlink::CMD_TRANS_WIPE, code),
                         {{"vaz6284.wipe", Hex2(code)},
                          {"_ws.col.Info", std::string("CMD_TRANS_WIPE request: ") + text}}});
    }

    const std::pair<std::uint8_t, const char*> audio[] = {
        {7, "RCA"}, {3, "IN 1"}, {4, "IN 2"}, {5, "IN 3"}, {6, "IN 4"}, {8, "MIC1"}, {0, "MIC2"}};
    // The two channel commands take turns down the list: 7 goes to channel 1, 3 to channel 2, 4 to
    // channel 1 and so on. Both commands are thus tried without doubling the cases, but each
    // source is seen on one channel only.
    bool channel_one = true;
    for (const auto& [code, text] : audio) {
        const std::uint8_t command = channel_one ? devlink::CMD_AUDIO_CH1 : devlink::CMD_AUDIO_CH2;
        const std::string name = channel_one ? "CMD_AUDIO_CH1" : "CMD_AUDIO_CH2";
        cases.push_back({"audio_source_" + std::to_string(code),
                         true,
                         Request(command, code),
                         {{"vaz6284.audio_source", std::to_string(code)},
                          {"_ws.col.Info", name + " request: " + text}}});
        channel_one = !channel_one;
    }

    const std::pair<std::uint8_t, const char*> formats[] = {
        {0x07, "1080p60"}, {0x0B, "1080p50"}, {0x09, "1080i60"}, {0x01, "1080i50"},
        {0x03, "1080p30"}, {0x0D, "1080p25"}, {0x05, "1080p24"}};
    for (const auto& [code, text] : formats) {
        cases.push_back({std::string("format_") + text,
                         true,
                         Request(devlink::CMD_OUTPUT_RESO, code),
                         {{"vaz6284.output_format", Hex2(code)},
                          {"_ws.col.Info", std::string("CMD_OUTPUT_RESO request: ") + text}}});
    }

    // The braces zero the whole payload. The address fills the first four bytes, and the eight
    // left over must show up as the padding field.
    std::array<std::uint8_t, devlink::kSetIpPayloadLength> address{};
    address[0] = 192;
    address[1] = 168;
    address[2] = 1;
    address[3] = 30;
    // This request is the one whose fixed byte is expected to be 0x00; the worked examples have
    // 0x01 there.
    cases.push_back({"set_ip",
                     true,
                     FromFrame(devlink::BuildSetIpRequest(Device(), address)),
                     {{"vaz6284.fixed", "0x00"},
                      {"vaz6284.length", "32"},
                      {"vaz6284.kind", "request"},
                      {"vaz6284.new_address", "192.168.1.30"},
                      {"vaz6284.new_address.padding", "0000000000000000"},
                      {"_ws.col.Info", "CMD_SET_IP request: 192.168.1.30"}}});

    // The date bytes from offset 17 are BCD, so 0x24 reads as 24 and 0x15 as 15. The weekday sits
    // between day and hour and does not appear in the stamp. The sum is 0x0402, stored as 02 04,
    // which also tries a carry into the high byte.
    cases.push_back({"search_worked_example",
                     true,
                     FromHex("A5 6C 1B 00 81 FF 01 00 00 00 00 00 00 00 00 00 FF 24 03 15 05 09 07 "
                             "05 02 04 AE"),
                     {{"vaz6284.dev_type", "0x81"},
                      {"vaz6284.dev_id", "0xff"},
                      {"vaz6284.kind", "request"},
                      {"vaz6284.search.year", "24"},
                      {"vaz6284.search.month", "3"},
                      {"vaz6284.search.day", "15"},
                      {"vaz6284.search.weekday", "5"},
                      {"vaz6284.search.hour", "9"},
                      {"vaz6284.search.minute", "7"},
                      {"vaz6284.search.second", "5"},
                      {"vaz6284.search.stamp", "2024-03-15 09:07:05"},
                      {"_ws.col.Info", "CMD_SEARCH request: 2024-03-15 09:07:05"}}});
    // Its parts other than the weekday have two digits each, so a swap of the two BCD digits would
    // show. Of the year only 99 is sent.
    const net::LocalDateTime new_year_eve{1999, 12, 31, 5, 23, 59, 58};
    cases.push_back({"search_two_digit_fields",
                     true,
                     FromFrame(devlink::BuildSearchRequest(new_year_eve)),
                     {{"vaz6284.search.year", "99"},
                      {"vaz6284.search.month", "12"},
                      {"vaz6284.search.day", "31"},
                      {"vaz6284.search.hour", "23"},
                      {"vaz6284.search.minute", "59"},
                      {"vaz6284.search.second", "58"}}});
    Bytes not_bcd = FromFrame(devlink::BuildSearchRequest(new_year_eve));
    // Offset 18 is the month. 0x1A has a low digit of 10, so the field reads 1 * 10 + 10 = 20 and
    // the expert message appears.
    not_bcd[18] = 0x1A;
    // Summed again after the change, so that the bad digit is the only thing wrong with the frame.
    cases.push_back({"search_month_not_bcd",
                     true,
                     Resummed(not_bcd),
                     {{"vaz6284.search.month", "20"}, {kExpertField, "Not a BCD number"}}});
}

void AddAnswers(std::vector<GoldenCase>& cases) {
    // Record bytes 33-55; the position is high byte first here.
    const Bytes record =
        FromHex("09 02 01 08 4B 00 64 04 06 01 01 01 03 05 02 05 A0 03 2A 01 02 0D 11");
    // The 16 zero bytes fill offsets 17 to 32, so that the record starts at 33. The whole frame is
    // 17 + 16 + 23 + 3 = 59 bytes.
    const Bytes reply = Answer(devlink::CMD_READ_STATE, Join({Bytes(16, 0), record}));
    // XPOS and YPOS are put together from their two bytes: 05 A0 is 5 * 256 + 160 = 1440, and 03
    // 2A is 810. The separate H and L fields are expected beside them.
    cases.push_back({"state_reply",
                     false,
                     reply,
                     {{"vaz6284.kind", "state reply"},
                      {"vaz6284.state.pgmCh", "9"},
                      {"vaz6284.state.pvwCh", "2"},
                      {"vaz6284.state.AudioType", "1"},
                      {"vaz6284.state.AudioCh1", "8"},
                      {"vaz6284.state.AudioVol1", "75"},
                      {"vaz6284.state.AudioCh2", "0"},
                      {"vaz6284.state.AudioVol2", "100"},
                      {"vaz6284.state.TransType", "4"},
                      {"vaz6284.state.WipeType", "6"},
                      {"vaz6284.state.FTB", "1"},
                      {"vaz6284.state.PIP_State", "1"},
                      {"vaz6284.state.PIP_Bor_En", "1"},
                      {"vaz6284.state.PIP_Bor_Color", "3"},
                      {"vaz6284.state.PIP_Bor_Width", "5"},
                      {"vaz6284.state.PIP_Size", "2"},
                      {"vaz6284.state.PIP_Rect_X_H", "0x05"},
                      {"vaz6284.state.PIP_Rect_X_L", "0xa0"},
                      {"vaz6284.state.PIP_Rect_Y_H", "0x03"},
                      {"vaz6284.state.PIP_Rect_Y_L", "0x2a"},
                      {"vaz6284.state.StillState", "1"},
                      {"vaz6284.state.Rate", "2"},
                      {"vaz6284.state.outputReso", "0x0d"},
                      {"vaz6284.state.RtdSource", "17"},
                      {"vaz6284.state.XPOS", "1440"},
                      {"vaz6284.state.YPOS", "810"},
                      {"vaz6284.checksum.status", "1"},
                      {"_ws.col.Info", "CMD_READ_STATE state reply: PGM BAR, PVW 2"}}});
    // Longer replies carry their checksum at N-3 all the same.
    cases.push_back({"state_reply_with_tail",
                     false,
                     Answer(devlink::CMD_READ_STATE, Join({Bytes(16, 0), record, Bytes(8, 0xEE)})),
                     {{"vaz6284.kind", "state reply"},
                      {"vaz6284.state.RtdSource", "17"},
                      {"vaz6284.checksum.status", "1"}}});
    // Ten record bytes make a frame of 17 + 16 + 10 + 3 = 46 bytes. It is well formed in length
    // and checksum, so the missing part of the record is the only reason for the message.
    cases.push_back(
        {"state_reply_too_short",
         false,
         Answer(devlink::CMD_READ_STATE, Join({Bytes(16, 0), Bytes(10, 1)})),
         {{"vaz6284.kind", "unrecognised"},
          {"vaz6284.state.pgmCh", ""},
          {kExpertField, "State reply shorter than 56 bytes: the panel does not take it"}}});

    // The status byte at offset 17; in a search answer the name begins right after it.
    const Bytes status_ok = {0};
    // The name ends at the first "-", byte, "-", so CAM1 is expected and the text behind the mark
    // is no part of it.
    cases.push_back(
        {"search_answer",
         false,
         Answer(devlink::CMD_SEARCH, Join({status_ok, Text("CAM1-x-6284")}), kDevType, 0x21),
         {{"vaz6284.kind", "search answer"},
          {"vaz6284.device_name", "CAM1"},
          {"vaz6284.dev_variant", "0x21"},
          {"vaz6284.panel_device", "1"},
          {"_ws.col.Info", "CMD_SEARCH search answer: CAM1"}}});
    // The name byte is Latin-1 on the wire and UTF-8 in tshark's output, so the single byte E9 is
    // expected as C3 A9.
    cases.push_back(
        {"search_answer_latin1_name",
         false,
         Answer(devlink::CMD_SEARCH, Join({status_ok, Text("Cam"), {0xE9}, Text("-x-")})),
         {{"vaz6284.device_name", "Cam\xC3\xA9"}}});
    // Whatever a name holds, the Info column shows its controls escaped.
    cases.push_back(
        {"search_answer_control_name",
         false,
         Answer(devlink::CMD_SEARCH, Join({status_ok, Text("X\x1b[2J\x9b\\"), Text("-x-")})),
         {{"_ws.col.Info", "CMD_SEARCH search answer: X\\x1b[2J\\x9b\\\\"}}});
    // The byte AD is joined as a part of its own because in a string literal the digit 1 behind it
    // would be read as part of the hex escape.
    cases.push_back(
        {"search_answer_soft_hyphen_name",
         false,
         Answer(devlink::CMD_SEARCH, Join({status_ok, Text("Cam"), {0xAD}, Text("1-x-")})),
         {{"_ws.col.Info", "CMD_SEARCH search answer: Cam\\u00ad1"}}});
    // Every "-", byte, "-" yields one more entry, as the program lists them.
    cases.push_back({"search_answer_two_marks",
                     false,
                     Answer(devlink::CMD_SEARCH, Join({status_ok, Text("AB-x-CD-y-")})),
                     {{"vaz6284.device_name", "AB|AB-x-CD"}}});
    cases.push_back({"search_answer_without_mark",
                     false,
                     Answer(devlink::CMD_SEARCH, Join({status_ok, Text("NONAME")})),
                     {{"vaz6284.kind", "search answer"},
                      {"vaz6284.device_name", ""},
                      {kExpertField, "No name end mark"}}});
    // Same layout as the other search answers, but with another device type and variant, for which
    // the panel_device field must read 0.
    cases.push_back({"search_answer_not_for_panel",
                     false,
                     Answer(devlink::CMD_SEARCH, Join({status_ok, Text("MON-x-")}), 0xA5, 0x23),
                     {{"vaz6284.panel_device", "0"}}});
    // The frame comes to 17 + 1 + 6 + 110 + 3 = 137 bytes, past the 128 named in the message. The
    // name is still expected to be dissected.
    cases.push_back(
        {"search_answer_too_long",
         false,
         Answer(devlink::CMD_SEARCH, Join({status_ok, Text("BIG-x-"), Bytes(110, 0x20)})),
         {{"vaz6284.device_name", "BIG"},
          {kExpertField, "Longer than 128 bytes: the program records no entry"}}});

    // The body is the status byte followed by the value, which is one byte or, for positions, two
    // bytes with the low one first.
    struct AckCase {
        const char* name;
        std::uint8_t code;
        Bytes body;
        Expected expected;
    };
    // Worked values: the border width answer is 17 + 2 + 3 = 22 bytes, one more than its request.
    // For the positions, 80 02 is 0x0280 = 640 and 2A 03 is 810. A status other than 0 must raise
    // the failure message while the value is still shown.
    const AckCase acks[] = {
        {"ack_border_enable",
         devlink::CMD_PIP_BOR_EN,
         {0, 0},
         {{"vaz6284.border_enable", "0"},
          {"_ws.col.Info", "CMD_PIP_BOR_EN acknowledgement: status 0, Disable"}}},
        {"ack_border_colour",
         devlink::CMD_PIP_BOR_COLOR,
         {0, 1},
         {{"vaz6284.border_color", "1"},
          {"_ws.col.Info", "CMD_PIP_BOR_COLOR acknowledgement: status 0, Red"}}},
        {"ack_border_width",
         devlink::CMD_PIP_BOR_WIDTH,
         {0, 5},
         {{"vaz6284.length", "22"},
          {"vaz6284.status", "0"},
          {"vaz6284.border_width", "5"},
          {"_ws.col.Info", "CMD_PIP_BOR_WIDTH acknowledgement: status 0, 5"}}},
        {"ack_pip_size",
         devlink::CMD_PIP_SIZE,
         {0, 2},
         {{"vaz6284.pip_size", "2"},
          {"_ws.col.Info", "CMD_PIP_SIZE acknowledgement: status 0, large"}}},
        {"ack_output_format",
         devlink::CMD_OUTPUT_RESO,
         {0, 1},
         {{"vaz6284.output_format", "0x01"},
          {"_ws.col.Info", "CMD_OUTPUT_RESO acknowledgement: status 0, 1080i50"}}},
        {"ack_pip_x",
         devlink::CMD_PIP_X,
         {0, 0x80, 0x02},
         {{"vaz6284.pip_x", "640"}, {"_ws.col.Info", "CMD_PIP_X acknowledgement: status 0, 640"}}},
        {"ack_pip_y_failed",
         devlink::CMD_PIP_Y,
         {3, 0x2A, 0x03},
         {{"vaz6284.status", "3"},
          {"vaz6284.pip_y", "810"},
          {kExpertField, "The switcher reports a failure"},
          {"_ws.col.Info", "CMD_PIP_Y acknowledgement: status 3, 810"}}},
    };
    for (const AckCase& ack : acks) {
        // A copy, because the table is constant and the kind, which is the same for all these
        // answers, is added here.
        Expected expected = ack.expected;
        expected.emplace_back("vaz6284.kind", "acknowledgement");
        cases.push_back({ack.name, false, Answer(ack.code, ack.body), expected});
    }
}

// Each frame has one thing wrong with it, so that the message expected belongs to that fault.
// Where a changed byte lies within the summed part, the checksum is written again.
void AddDamagedFrames(std::vector<GoldenCase>& cases) {
    // The cut example with its checksum raised by one, AA for A9. The stored and the computed
    // value must both be shown.
    Bytes bad_sum = FromHex("A5 6C 14 00 00 00 01 00 00 00 00 00 00 00 00 00 83 AA 01 AE");
    cases.push_back({"wrong_checksum",
                     true,
                     bad_sum,
                     {{"vaz6284.kind", "request"},
                      {"vaz6284.checksum", "0x01aa"},
                      {"vaz6284.checksum.computed", "0x01a9"},
                      {"vaz6284.checksum.status", "0"},
                      {kExpertField, "Wrong checksum 0x01aa, the bytes sum to 0x01a9"}}});
    // The end byte lies outside the summed bytes, so the checksum must still count as right.
    Bytes bad_end = FromHex("A5 6C 14 00 00 00 01 00 00 00 00 00 00 00 00 00 83 A9 01 AF");
    cases.push_back({"wrong_end_byte",
                     true,
                     bad_end,
                     {{"vaz6284.end", "0xaf"},
                      {"vaz6284.checksum.status", "1"},
                      {kExpertField, "Wrong end byte 0xaf, expected 0xae"}}});
    Bytes bad_length = Request(devlink::CMD_PGM, 1);
    // The request is really 21 bytes long. Only the low byte of the length needs changing, as the
    // high one is already 0.
    bad_length[2] = 22;
    cases.push_back({"length_field_differs",
                     true,
                     Resummed(bad_length),
                     {{"vaz6284.length", "22"},
                      {"vaz6284.checksum.status", "1"},
                      {kExpertField, "Length field 22, datagram 21 bytes"}}});
    // Begins with the two bytes of a real frame, so it is still taken by the dissector, but ends
    // before the command code at offset 16.
    cases.push_back({"too_short",
                     false,
                     FromHex("A5 6C 0A 00 42 07 01 00 00 00"),
                     {{"vaz6284.kind", ""},
                      {kExpertField, "Frame too short: 10 bytes"},
                      {"_ws.col.Info", "Short frame, 10 bytes"}}});
    // Without the two opening bytes the dissector must leave the datagram alone. The case names
    // the protocol list itself, which keeps AllCases() from adding the usual one.
    cases.push_back({"not_a_frame",
                     false,
                     FromHex("DE AD BE EF 00 01 02 03"),
                     {{kProtocolsField, "eth:ethertype:ip:udp:data"}, {"vaz6284.start", ""}}});
    // A send-only code that a device echoes with its own shape is not taken
    // for a request.
    cases.push_back({"unrecognised_answer",
                     false,
                     Answer(devlink::CMD_CUT, {0, 0}),
                     {{"vaz6284.kind", "unrecognised"},
                      {"vaz6284.code", "0x83"},
                      {"_ws.col.Info", "CMD_CUT unrecognised"}}});
}

// The link's own request for every command of the catalogue is taken for a
// request, under its code.
void AddCatalogueRequests(std::vector<GoldenCase>& cases) {
    for (const devlink::CommandInfo& command : devlink::kCommandCatalogue) {
        Bytes frame;
        // The catalogue's request length tells which builder fits: 20 has no argument, 21 one
        // byte, 22 a two-byte position, 27 the date and time. The last two builders take no
        // command code, so a new command that lands there by its length fails on the code field
        // below; a new kind of request needs a branch of its own.
        switch (command.length) {
            case 20:
                frame = Request(command.code);
                break;
            case 21:
                frame = Request(command.code, 1);
                break;
            case 22:
                frame = FromFrame(devlink::BuildPositionRequest(Device(), command.code, 100));
                break;
            case 27:
                frame = FromFrame(devlink::BuildSearchRequest(net::LocalDateTime{}));
                break;
            default:
                frame = FromFrame(devlink::BuildSetIpRequest(
                    Device(), std::array<std::uint8_t, devlink::kSetIpPayloadLength>{10, 0, 0, 7}));
                break;
        }
        cases.push_back({std::string("catalogue_") + command.name,
                         true,
                         frame,
                         {{"vaz6284.code", Hex2(command.code)},
                          {"vaz6284.length", std::to_string(command.length)},
                          {"vaz6284.kind", "request"},
                          {"vaz6284.checksum.status", "1"}}});
    }
}

std::vector<GoldenCase> AllCases() {
    std::vector<GoldenCase> cases;
    AddRequests(cases);
    AddAnswers(cases);
    AddDamagedFrames(cases);
    AddCatalogueRequests(cases);
    // Every frame is free of expert messages and dissected by us unless its
    // case says otherwise.
    for (GoldenCase& golden : cases) {
        // The fields the case already names. A default is added only where it would not contradict
        // the case's own expectation.
        std::set<std::string> named;
        for (const auto& [field, value] : golden.expected) named.insert(field);
        if (!named.contains(kExpertField)) golden.expected.emplace_back(kExpertField, "");
        if (!named.contains(kProtocolsField))
            golden.expected.emplace_back(kProtocolsField, kProtocols);
    }
    return cases;
}

// Built on first use and kept, so that references into the list stay valid and each caller sees
// the same order.
const std::vector<GoldenCase>& Cases() {
    static const std::vector<GoldenCase> cases = AllCases();
    return cases;
}

// One capture of every case and one tshark run, shared by all cases.
class DissectorGolden : public testing::TestWithParam<std::size_t> {
  protected:
    // GoogleTest calls this once before the first case of the suite, so the slow tshark run is not
    // repeated for every frame.
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time from overwriting each
        // other's capture.
        const std::string capture = (std::filesystem::temp_directory_path() /
                                     ("vaz6284_golden_" + std::to_string(getpid()) + ".pcap"))
                                        .string();
        std::vector<Datagram> datagrams;
        std::set<std::string> fields;
        for (const GoldenCase& golden : Cases()) {
            const bool broadcast = golden.to_device && golden.datagram.size() == 27;
            datagrams.push_back(
                {golden.to_device ? kPanelAddress : kDeviceAddress,
                 golden.to_device ? (broadcast ? 0xFFFFFFFFu : kDeviceAddress) : kPanelAddress,
                 kPort, kPort, golden.datagram});
            // The union of the fields of all cases is requested for every packet, so each case
            // finds its own fields in the one shared run.
            for (const auto& [field, value] : golden.expected) fields.insert(field);
        }
        ASSERT_TRUE(WritePcap(capture, datagrams)) << capture;
        fields_ = {fields.begin(), fields.end()};
        result_ = RunTshark(VAZ_TSHARK, VAZ_DISSECTOR, capture, fields_);
        // Only after RunTshark has returned, since tshark reads the file by this path.
        std::filesystem::remove(capture);
    }

    // Static, because GoogleTest makes a new fixture object for each case, and the result of the
    // one run has to outlast them.
    static inline std::vector<std::string> fields_;
    static inline TsharkResult result_;
};

TEST_P(DissectorGolden, FieldsMatch) {
    ASSERT_STRNE(VAZ_TSHARK, "") << "tshark was not found when the build was configured";
    ASSERT_EQ(result_.exit_code, 0) << result_.error_output;
    // Checked apart from the exit code, so that an error mentioning Lua fails the case even when
    // tshark ends with 0.
    EXPECT_EQ(result_.error_output.find("Lua"), std::string::npos) << result_.error_output;
    // Must hold before the packet is picked by index: with one packet missing, later cases would
    // be compared with the wrong frame or read past the end.
    ASSERT_EQ(result_.packets.size(), Cases().size()) << result_.error_output;

    const GoldenCase& golden = Cases()[GetParam()];
    const PacketFields& packet = result_.packets[GetParam()];
    for (const auto& [field, value] : golden.expected) {
        EXPECT_EQ(packet.at(field), value) << "field " << field;
    }
}

// The parameter is only an index, 0 to size - 1; the name function below turns it into the case
// name for the test report.
INSTANTIATE_TEST_SUITE_P(Frames, DissectorGolden, testing::Range<std::size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                             return Cases()[param.param].name;
                         });

}  // namespace
}  // namespace wireshark_test
