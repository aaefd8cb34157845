/*
 * Speaks the device's side of the datagram protocol: it turns request bytes into a decoded request
 * or a named fault, and builds the answers. A request passes the checks on its envelope first,
 * then those on its code, length and fixed byte, and the first failure ends the work. Each answer
 * starts from Header, has its payload appended and goes through Seal last, since the length and
 * checksum depend on everything before them. The state record is written and read through one
 * table of members, so both directions agree on the order. Nothing is kept between calls.
 */
#include "device_codec.h"

#include <array>

#include "link/command_catalogue.h"
#include "link/frame.h"

namespace sim {
namespace {

constexpr std::size_t kHeaderLength = 17;  // up to and with the code byte
constexpr std::size_t kTrailerLength = 3;  // checksum and end byte
// Byte 6 of a request depends on its command: set-IP carries 0, the other commands 1. Answers
// carry 1 whatever they answer, as Header has no case for set-IP.
constexpr std::uint8_t kFixedRequest = 0x01;
constexpr std::uint8_t kFixedSetIp = 0x00;
constexpr std::uint8_t kAnswerFixed = 0x01;
// Separates the name from the model number in a search answer; the name's own length is not sent.
constexpr std::string_view kNameEndMark = "-x-";
constexpr std::string_view kModelNumber = "6284";

// The device's own order of the record on the wire, written out here rather
// than taken from the link so that the two are checked against each other.
using S = devlink::SwitcherAllData;
// Position i here is byte i of the record. The array's size is fixed, so a list left too short
// still compiles and ends in null member pointers; a new field needs its entry here. The _H
// members precede their _L ones, unlike the frame's length and checksum, which go low byte first.
constexpr std::array<std::uint8_t S::*, devlink::kSwitcherStateSize> kRecordOrder = {
    &S::pgmCh,        &S::pvwCh,        &S::AudioType,     &S::AudioCh1,      &S::AudioVol1,
    &S::AudioCh2,     &S::AudioVol2,    &S::TransType,     &S::WipeType,      &S::FTB,
    &S::PIP_State,    &S::PIP_Bor_En,   &S::PIP_Bor_Color, &S::PIP_Bor_Width, &S::PIP_Size,
    &S::PIP_Rect_X_H, &S::PIP_Rect_X_L, &S::PIP_Rect_Y_H,  &S::PIP_Rect_Y_L,  &S::StillState,
    &S::Rate,         &S::outputReso,   &S::RtdSource,
};

// Bytes not set here stay 0, among them the length field, which Seal fills in later.
std::vector<std::uint8_t> Header(const Identity& identity, std::uint8_t code) {
    std::vector<std::uint8_t> frame(kHeaderLength, 0);
    frame[devlink::kStartOffset] = devlink::kFrameStart;
    frame[devlink::kMarkerOffset] = devlink::kFrameMarker;
    frame[devlink::kDevTypeOffset] = identity.dev_type;
    frame[devlink::kDevIdOffset] = identity.dev_id;
    frame[devlink::kFixedOffset] = kAnswerFixed;
    frame[devlink::kCodeOffset] = code;
    return frame;
}

// Writes the length field, then appends the checksum (low byte first) and AE.
std::vector<std::uint8_t> Seal(std::vector<std::uint8_t> frame) {
    // Counts the trailer before it is appended. An acknowledgement with a one-byte value has 17 +
    // 2 bytes here, so the length is 22, sent as 0x16 0x00.
    const std::size_t length = frame.size() + kTrailerLength;
    frame[devlink::kLengthOffset] = static_cast<std::uint8_t>(length & 0xFF);
    frame[devlink::kLengthOffset + 1] = static_cast<std::uint8_t>(length >> 8);
    // The frame handed over already holds its length, as it does when CheckEnvelope sums a
    // received one; writing the length afterwards would change bytes already summed.
    const std::uint16_t sum = devlink::FrameChecksum(frame);
    frame.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(sum >> 8));
    frame.push_back(devlink::kFrameEnd);
    return frame;
}

// The size check has to come first, because the later ones index the span without bounds checks.
// The first fault found is the one reported.
FrameFault CheckEnvelope(std::span<const std::uint8_t> d) {
    if (d.size() < devlink::kControlFrameLength) return FrameFault::kTooShort;
    if (d[devlink::kStartOffset] != devlink::kFrameStart) return FrameFault::kStart;
    if (d[devlink::kMarkerOffset] != devlink::kFrameMarker) return FrameFault::kMarker;
    const std::size_t declared =
        d[devlink::kLengthOffset] | (std::size_t{d[devlink::kLengthOffset + 1]} << 8);
    if (declared != d.size()) return FrameFault::kLengthField;
    if (d.back() != devlink::kFrameEnd) return FrameFault::kEnd;
    // Index of the checksum's low byte: in a 22-byte frame the sum is at 19 and 20, and the end
    // byte at 21.
    const std::size_t summed = d.size() - kTrailerLength;
    const std::uint16_t carried = static_cast<std::uint16_t>(d[summed] | (d[summed + 1] << 8));
    if (devlink::FrameChecksum(d.first(summed)) != carried) return FrameFault::kChecksum;
    return FrameFault::kNone;
}

}  // namespace

// Returns string literals, so the caller never frees them. The final return covers a value outside
// the enumeration.
const char* DescribeFault(FrameFault fault) {
    switch (fault) {
        case FrameFault::kNone:
            return "none";
        case FrameFault::kTooShort:
            return "too short";
        case FrameFault::kStart:
            return "bad start byte";
        case FrameFault::kMarker:
            return "bad marker byte";
        case FrameFault::kLengthField:
            return "length field differs from datagram size";
        case FrameFault::kEnd:
            return "bad end byte";
        case FrameFault::kChecksum:
            return "bad checksum";
        case FrameFault::kUnknownCode:
            return "unknown command code";
        case FrameFault::kLengthForCode:
            return "wrong length for its command";
        case FrameFault::kFixedByte:
            return "bad fixed byte 6";
    }
    return "unknown";
}

DecodedRequest DecodeRequest(std::span<const std::uint8_t> datagram) {
    DecodedRequest decoded;
    decoded.fault = CheckEnvelope(datagram);
    if (decoded.fault != FrameFault::kNone) return decoded;
    const std::uint8_t code = datagram[devlink::kCodeOffset];
    const devlink::CommandInfo* command = devlink::FindCommand(code);
    if (command == nullptr) {
        decoded.fault = FrameFault::kUnknownCode;
        return decoded;
    }
    // The envelope check only proved that the frame agrees with its own length field; this
    // compares it with the length the catalogue gives for the command.
    if (command->length != datagram.size()) {
        decoded.fault = FrameFault::kLengthForCode;
        return decoded;
    }
    const std::uint8_t fixed = code == devlink::CMD_SET_IP ? kFixedSetIp : kFixedRequest;
    if (datagram[devlink::kFixedOffset] != fixed) {
        decoded.fault = FrameFault::kFixedByte;
        return decoded;
    }
    // The request is filled in only after the last check, so on a fault it keeps its initial
    // values and the caller must look at fault first.
    decoded.request.code = code;
    decoded.request.dev_type = datagram[devlink::kDevTypeOffset];
    decoded.request.dev_id = datagram[devlink::kDevIdOffset];
    decoded.request.payload.assign(datagram.begin() + devlink::kPayloadOffset,
                                   datagram.end() - kTrailerLength);
    return decoded;
}

// A five-letter name gives 17 + 1 + 5 + 3 + 4 + 3 = 33 bytes. The variant replaces a zero inside
// the header, so it adds nothing to the length.
std::vector<std::uint8_t> EncodeSearchAnswer(const Identity& identity, std::string_view name) {
    std::vector<std::uint8_t> frame = Header(identity, devlink::CMD_SEARCH);
    frame[kSearchVariantOffset] = identity.dev_variant;
    frame.push_back(0);  // status
    frame.insert(frame.end(), name.begin(), name.end());
    frame.insert(frame.end(), kNameEndMark.begin(), kNameEndMark.end());
    frame.insert(frame.end(), kModelNumber.begin(), kModelNumber.end());
    return Seal(std::move(frame));
}

// The value goes low byte first, and without two_byte_value its high byte is dropped: 300 is sent
// as 0x2C 0x01, or as 0x2C alone.
std::vector<std::uint8_t> EncodeAcknowledgement(const Identity& identity, std::uint8_t code,
                                                std::uint8_t status, std::uint16_t value,
                                                bool two_byte_value) {
    std::vector<std::uint8_t> frame = Header(identity, code);
    frame.push_back(status);
    frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
    if (two_byte_value) frame.push_back(static_cast<std::uint8_t>(value >> 8));
    return Seal(std::move(frame));
}

std::vector<std::uint8_t> EncodeStateReply(const Identity& identity,
                                           const devlink::SwitcherAllData& state) {
    std::vector<std::uint8_t> frame = Header(identity, devlink::CMD_READ_STATE);
    frame.resize(kStateRecordOffset, 0);  // status 0 at 17, reserved bytes up to 32
    const std::vector<std::uint8_t> record = StateBytes(state);
    frame.insert(frame.end(), record.begin(), record.end());
    return Seal(std::move(frame));
}

std::vector<std::uint8_t> StateBytes(const devlink::SwitcherAllData& state) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kRecordOrder.size());
    for (const auto member : kRecordOrder) bytes.push_back(state.*member);
    return bytes;
}

// The span's fixed extent makes the caller supply exactly one whole record. This reverses
// StateBytes, and the values are copied without a range check.
devlink::SwitcherAllData StateFromBytes(
    std::span<const std::uint8_t, devlink::kSwitcherStateSize> bytes) {
    devlink::SwitcherAllData state;
    for (std::size_t i = 0; i < kRecordOrder.size(); ++i) state.*kRecordOrder[i] = bytes[i];
    return state;
}

}  // namespace sim
