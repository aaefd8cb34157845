/*
 * Converts between the raw bytes of a MIDI channel message and MidiMessage. The first byte carries
 * the kind in its high four bits and the channel in its low four; KindOf and StatusOf map the kind
 * each way. DecodeMidi and EncodeMidi check ranges before they build anything, and answer nothing
 * or no bytes when a check fails.
 */
#include "midi_message.h"

namespace midi {
namespace {

constexpr std::uint8_t kNoteOffStatus = 0x80;
constexpr std::uint8_t kNoteOnStatus = 0x90;
constexpr std::uint8_t kControlChangeStatus = 0xB0;
constexpr std::uint8_t kProgramChangeStatus = 0xC0;
constexpr std::uint8_t kPitchBendStatus = 0xE0;
constexpr std::uint8_t kDataBits = 7;

// Data bytes keep the top bit clear; 128 and above would be a status byte.
bool IsData(std::uint8_t byte) {
    return byte <= kMaxDataValue;
}

std::optional<MessageKind> KindOf(std::uint8_t status) {
    // The mask drops the channel: 0x9A becomes 0x90, a note on.
    switch (status & 0xF0) {
        case kNoteOffStatus:
            return MessageKind::kNoteOff;
        case kNoteOnStatus:
            return MessageKind::kNoteOn;
        case kControlChangeStatus:
            return MessageKind::kControlChange;
        case kProgramChangeStatus:
            return MessageKind::kProgramChange;
        case kPitchBendStatus:
            return MessageKind::kPitchBend;
        default:  // aftertouch, channel pressure, system messages, data bytes
            return std::nullopt;
    }
}

std::uint8_t StatusOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::kNoteOff:
            return kNoteOffStatus;
        case MessageKind::kNoteOn:
            return kNoteOnStatus;
        case MessageKind::kControlChange:
            return kControlChangeStatus;
        case MessageKind::kProgramChange:
            return kProgramChangeStatus;
        case MessageKind::kPitchBend:
            return kPitchBendStatus;
    }
    return 0;
}

}  // namespace

std::optional<MidiMessage> DecodeMidi(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    const std::optional<MessageKind> kind = KindOf(bytes[0]);
    if (!kind) return std::nullopt;
    const std::size_t length = *kind == MessageKind::kProgramChange ? 2 : 3;
    // Exact, so a message cut short and one with bytes left over both fail, and the indexing below
    // stays in bounds.
    if (bytes.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsData(bytes[i])) return std::nullopt;
    }
    MidiMessage message;
    message.kind = *kind;
    // The wire counts channels from 0: 0x9A has 10 in its low bits, which is channel 11.
    message.channel = static_cast<std::uint8_t>((bytes[0] & 0x0F) + 1);
    switch (*kind) {
        case MessageKind::kProgramChange:
            message.number = bytes[1];
            break;
        case MessageKind::kPitchBend:
            // Low seven bits come first: bytes 0 and 64 give 64 << 7 = 8192, the middle.
            message.value = static_cast<std::uint16_t>(bytes[1] | (bytes[2] << kDataBits));
            break;
        default:
            message.number = bytes[1];
            message.value = bytes[2];
            // The bytes 0x90, 60, 0 thus encode back as 0x80, 60, 0: same meaning, different
            // bytes.
            if (message.kind == MessageKind::kNoteOn && message.value == 0) {
                message.kind = MessageKind::kNoteOff;
            }
            break;
    }
    return message;
}

std::vector<std::uint8_t> EncodeMidi(const MidiMessage& message) {
    // Must come before the status is built: channel 17 would set bit 0x10 and turn a note off,
    // 0x80, into a note on, 0x90.
    if (message.channel < 1 || message.channel > kChannels || message.number > kMaxDataValue) {
        return {};
    }
    const auto status = static_cast<std::uint8_t>(StatusOf(message.kind) | (message.channel - 1));
    switch (message.kind) {
        case MessageKind::kProgramChange:
            // The two-byte message has no room for a value, so one is refused rather than dropped.
            if (message.value != 0) return {};
            return {status, message.number};
        case MessageKind::kPitchBend:
            if (message.number != 0 || message.value > kMaxPitchBend) return {};
            return {status, static_cast<std::uint8_t>(message.value & kMaxDataValue),
                    static_cast<std::uint8_t>(message.value >> kDataBits)};
        default:
            // Checked before the narrowing cast, which would quietly turn 300 into 44.
            if (message.value > kMaxDataValue) return {};
            return {status, message.number, static_cast<std::uint8_t>(message.value)};
    }
}

}  // namespace midi
