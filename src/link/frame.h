// The frame envelope every datagram to a switcher travels in:
// A5 6C, length, device type and id, fixed bytes, command code, payload,
// 16-bit additive checksum (low byte first), AE.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device_record.h"
#include "net/system.h"

namespace devlink {

inline constexpr std::uint8_t kFrameStart = 0xA5;
inline constexpr std::uint8_t kFrameMarker = 0x6C;
inline constexpr std::uint8_t kFrameEnd = 0xAE;

inline constexpr std::size_t kStartOffset = 0;
inline constexpr std::size_t kMarkerOffset = 1;
inline constexpr std::size_t kLengthOffset = 2;
inline constexpr std::size_t kDevTypeOffset = 4;
inline constexpr std::size_t kDevIdOffset = 5;
inline constexpr std::size_t kFixedOffset = 6;
inline constexpr std::size_t kCodeOffset = 16;
inline constexpr std::size_t kPayloadOffset = 17;
// Acknowledgement fields.
inline constexpr std::size_t kStatusOffset = 17;
inline constexpr std::size_t kValueLowOffset = 18;
inline constexpr std::size_t kValueHighOffset = 19;

inline constexpr std::size_t kControlFrameLength = 20;  // plus 0, 1 or 2 payload bytes
inline constexpr std::size_t kSearchFrameLength = 27;
inline constexpr std::size_t kSetIpFrameLength = 32;
inline constexpr std::size_t kSetIpPayloadLength = 12;
inline constexpr std::size_t kMaxFrameLength = kSetIpFrameLength;

struct Frame {
    std::array<std::uint8_t, kMaxFrameLength> bytes{};
    std::size_t size = 0;

    std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
};

// Sum of the bytes modulo 65536.
std::uint16_t FrameChecksum(std::span<const std::uint8_t> bytes);

// A control request of 20, 21 or 22 bytes (payload of 0, 1 or 2 bytes).
Frame BuildRequest(const DeviceRecord& device, std::uint8_t code,
                   std::span<const std::uint8_t> payload = {});
Frame BuildRequest(const DeviceRecord& device, std::uint8_t code, std::uint8_t argument);
// CMD_PIP_X and CMD_PIP_Y: the position low byte first.
Frame BuildPositionRequest(const DeviceRecord& device, std::uint8_t code, std::uint16_t position);

// The broadcast search, stamped with the local date and time in BCD.
Frame BuildSearchRequest(const net::LocalDateTime& now);

// The address change: the new address in the first four payload bytes.
Frame BuildSetIpRequest(const DeviceRecord& device,
                        std::span<const std::uint8_t, kSetIpPayloadLength> payload);

}  // namespace devlink
