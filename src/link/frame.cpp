/*
 * Turns a command, or a search or address change, into the exact bytes of one datagram. The Build
 * functions only choose the total length, the head bytes and the payload; Envelope lays them out
 * and closes the frame. Nothing is kept between calls, so each frame depends on its arguments
 * alone.
 */
#include "frame.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "command_catalogue.h"

namespace devlink {
namespace {

// Steps shared by every frame: envelope head, payload, checksum, end byte.
Frame Envelope(std::size_t length, std::uint8_t dev_type, std::uint8_t dev_id, std::uint8_t fixed,
               std::uint8_t code, std::span<const std::uint8_t> payload) {
    // The 3 counts two checksum bytes and the end byte, so a one-byte payload needs 17 + 1 + 3 =
    // 21. The length must also fit the fixed array that the writes below index.
    assert(length == kPayloadOffset + payload.size() + 3 && length <= kMaxFrameLength);
    Frame frame;
    frame.size = length;
    auto& b = frame.bytes;
    b[kStartOffset] = kFrameStart;
    b[kMarkerOffset] = kFrameMarker;
    b[kLengthOffset] = static_cast<std::uint8_t>(length & 0xFF);
    b[kLengthOffset + 1] = static_cast<std::uint8_t>(length >> 8);
    b[kDevTypeOffset] = dev_type;
    b[kDevIdOffset] = dev_id;
    b[kFixedOffset] = fixed;
    b[kCodeOffset] = code;  // the command word is code × 256, so byte 15 stays 0
    std::copy(payload.begin(), payload.end(), b.begin() + kPayloadOffset);
    // The sum covers everything before the checksum, so it has to come after the payload copy. In
    // a 21-byte frame bytes 0-17 are summed, 18 and 19 hold the sum and 20 the end byte.
    const std::size_t summed = length - 3;
    const std::uint16_t checksum = FrameChecksum({b.data(), summed});
    b[summed] = static_cast<std::uint8_t>(checksum & 0xFF);
    b[summed + 1] = static_cast<std::uint8_t>(checksum >> 8);
    b[length - 1] = kFrameEnd;
    return frame;
}

// Packs two decimal digits into one byte: 59 becomes 5 * 16 + 9 = 0x59. Takes 0 to 99, hence the
// year modulo 100 below.
std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

}  // namespace

std::uint16_t FrameChecksum(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint16_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

Frame BuildRequest(const DeviceRecord& device, std::uint8_t code,
                   std::span<const std::uint8_t> payload) {
    assert(payload.size() <= 2);
    return Envelope(kControlFrameLength + payload.size(), device.devType, device.devId, 0x01, code,
                    payload);
}

Frame BuildRequest(const DeviceRecord& device, std::uint8_t code, std::uint8_t argument) {
    const std::uint8_t payload[] = {argument};
    return BuildRequest(device, code, payload);
}

Frame BuildPositionRequest(const DeviceRecord& device, std::uint8_t code, std::uint16_t position) {
    // Position 300 is 0x012C and travels as 2C 01.
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(position & 0xFF),
                                    static_cast<std::uint8_t>(position >> 8)};
    return BuildRequest(device, code, payload);
}

Frame BuildSearchRequest(const net::LocalDateTime& now) {
    const std::uint8_t stamp[] = {Bcd(now.year % 100), Bcd(now.month), Bcd(now.day),
                                  Bcd(now.weekday),    Bcd(now.hour),  Bcd(now.minute),
                                  Bcd(now.second)};
    return Envelope(kSearchFrameLength, 0x81, 0xFF, 0x01, CMD_SEARCH, stamp);
}

Frame BuildSetIpRequest(const DeviceRecord& device,
                        std::span<const std::uint8_t, kSetIpPayloadLength> payload) {
    return Envelope(kSetIpFrameLength, device.devType, device.devId, 0x00, CMD_SET_IP, payload);
}

}  // namespace devlink
