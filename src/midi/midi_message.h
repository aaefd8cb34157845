// A MIDI channel message as plain data: what a control surface sends when a
// pad is hit or a fader moved, and what lights its lamps. RtMidi hands over
// whole messages, so each is decoded alone, with no running status; anything
// but the five kinds below (SysEx, clock, aftertouch, a message cut short or
// run on) is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace midi {

enum class MessageKind : std::uint8_t {
    kNoteOn,
    kNoteOff,
    kControlChange,
    kProgramChange,
    kPitchBend,
};

inline constexpr std::uint8_t kMaxDataValue = 127;
inline constexpr std::uint16_t kMaxPitchBend = 16383;
inline constexpr std::uint8_t kChannels = 16;

struct MidiMessage {
    MessageKind kind = MessageKind::kNoteOn;
    std::uint8_t channel = 1;  // 1-16, as the devices' charts count them
    // The note, the controller or the program, 0-127; 0 for the pitch bend.
    std::uint8_t number = 0;
    // The velocity or the controller's value, 0-127; the pitch bend's 0-16383
    // (8192 the middle); 0 for a program change.
    std::uint16_t value = 0;
    friend bool operator==(const MidiMessage&, const MidiMessage&) = default;
};

// The message of exactly these bytes, or nothing. A note on of velocity 0 is
// a note off, as the MIDI standard has it, so a release is always a note off.
std::optional<MidiMessage> DecodeMidi(std::span<const std::uint8_t> bytes);

// Its bytes; none for a message no MIDI message is (a channel outside 1-16, a
// number or value out of range, a program change with a value).
std::vector<std::uint8_t> EncodeMidi(const MidiMessage& message);

}  // namespace midi
