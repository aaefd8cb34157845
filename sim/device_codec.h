// The switcher's side of the wire: checking the requests it receives and
// writing the answers it sends. Written apart from the link's request
// builders so the simulator checks the frame layout independently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "link/switcher_state.h"

namespace sim {

// The three identity bytes a switcher reports in its search answer.
struct Identity {
    std::uint8_t dev_type = 0x42;
    std::uint8_t dev_id = 0x01;
    std::uint8_t dev_variant = 0x21;
};

enum class FrameFault {
    kNone,
    kTooShort,       // fewer bytes than the smallest request
    kStart,          // byte 0 is not A5
    kMarker,         // byte 1 is not 6C
    kLengthField,    // bytes 2-3 disagree with the datagram's size
    kEnd,            // last byte is not AE
    kChecksum,       // the 16-bit sum before the end byte is wrong
    kUnknownCode,    // byte 16 names no command of the catalogue
    kLengthForCode,  // the command exists but has another frame length
    kFixedByte,      // byte 6 is not 01 (00 for the address change)
};
const char* DescribeFault(FrameFault fault);

struct Request {
    std::uint8_t code = 0;
    std::uint8_t dev_type = 0;
    std::uint8_t dev_id = 0;
    std::vector<std::uint8_t> payload;  // bytes 17 up to the checksum
};

struct DecodedRequest {
    FrameFault fault = FrameFault::kNone;
    Request request;  // meaningful when fault is kNone
};

DecodedRequest DecodeRequest(std::span<const std::uint8_t> datagram);

// Offsets of the device's answers.
inline constexpr std::size_t kAnswerStatusOffset = 17;
inline constexpr std::size_t kAnswerValueOffset = 18;
inline constexpr std::size_t kSearchVariantOffset = 14;
inline constexpr std::size_t kSearchNameOffset = 18;
inline constexpr std::size_t kStateRecordOffset = 33;
inline constexpr std::size_t kMaxNameLength = 64;

// Header, name, the "-x-" end mark and the model number.
std::vector<std::uint8_t> EncodeSearchAnswer(const Identity& identity, std::string_view name);

// Code at 16, status at 17, the value at 18 and, for a two-byte value, its
// high byte at 19.
std::vector<std::uint8_t> EncodeAcknowledgement(const Identity& identity, std::uint8_t code,
                                                std::uint8_t status, std::uint16_t value,
                                                bool two_byte_value);

// Code 49 at 16 and the 23-byte record at 33-55, the PIP position high byte
// first as the record holds it.
std::vector<std::uint8_t> EncodeStateReply(const Identity& identity,
                                           const devlink::SwitcherAllData& state);

// The record as bytes in field order, and back.
std::vector<std::uint8_t> StateBytes(const devlink::SwitcherAllData& state);
devlink::SwitcherAllData StateFromBytes(std::span<const std::uint8_t, devlink::kSwitcherStateSize>);

}  // namespace sim
