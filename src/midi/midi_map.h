// A MIDI map: which message of a control surface makes which request, in
// the command table's words as vaz-ctl and OSC take them, and which lamp of
// the switcher's state each pad or LED shows. Plain data, as the map file
// gives it (midi_map_file.h); nothing here sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/command_effects.h"
#include "link/operator_commands.h"
#include "midi_message.h"

namespace midi {

// The messages a binding answers, and the one its lamp sends: a note's on
// and off, a controller, a program change or the pitch bend, of one channel.
struct ControlAddress {
    enum class Control : std::uint8_t { kNote, kControlChange, kProgramChange, kPitchBend };
    Control control = Control::kNote;
    std::uint8_t channel = 1;  // 1-16
    std::uint8_t number = 0;   // 0-127; 0 for the pitch bend
    friend auto operator<=>(const ControlAddress&, const ControlAddress&) = default;
};

ControlAddress AddressOf(const MidiMessage& message);

// "note 8 on channel 11", "pitch-bend on channel 9".
std::string ShownAddress(const ControlAddress& address);

// A request as the intake takes it: the word and its arguments as text,
// "pgm" {"3"}, "volume" {"1", "80"}, "ftb" {} (the key), "ftb" {"1"} (black
// wanted), "cue/go" {}.
struct BoundRequest {
    std::string word;
    std::vector<std::string> arguments;
    // A knob's or fader's binding: the argument its value fills, scaled from
    // the message's range to 0..value_high. None for a pad's.
    std::optional<std::size_t> value_at;
    std::uint32_t value_high = 0;
};

// What a lamp shows of the switcher's record.
struct LampRule {
    enum class Shows : std::uint8_t {
        kSetting,  // lit while the record shows what request sets: pgm 3, transition mix, rate 2
        kState,    // lit while field is not 0: FTB, STILL
        kLevel,    // field's level 0-100, scaled to the message's range: volume 1
    };
    Shows shows = Shows::kSetting;
    devlink::OperatorRequest request;
    devlink::RecordField field = nullptr;
    // The message's value for each look; blink is FTB's alone, while black.
    std::uint8_t off = 0;
    std::uint8_t on = kMaxDataValue;
    std::optional<std::uint8_t> blink;
};

struct Binding {
    ControlAddress address;
    std::optional<BoundRequest> request;
    std::optional<LampRule> lamp;  // sent as the binding's own message
};

struct MidiMap {
    std::string name;
    std::vector<Binding> bindings;  // no address twice

    // The binding of the message's address, or null.
    const Binding* Find(const ControlAddress& address) const;
};

}  // namespace midi
