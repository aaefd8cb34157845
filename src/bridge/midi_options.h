// vaz-ctl serve's MIDI options: which ports, and which map, read strictly
// from a file or built in. Off unless a port is named.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "midi/midi_map.h"
#include "midiport/midi_ports.h"

namespace bridge {

// "--midi-in list": the ports are listed, nothing is served.
inline constexpr std::string_view kListMidiPorts = "list";
inline constexpr std::string_view kDefaultMidiProfile = "default";

struct MidiPortNames {
    // Either may be empty: no input (lamps only) or no output (no lamps).
    std::string input, output;
};

struct MidiSetup {
    MidiPortNames ports;
    midi::MidiMap map;
};

// The options as given.
struct MidiChoice {
    std::optional<std::string> input, output, map_file, profile;
};

// The setup asked for, none without a port, or what is wrong (a map file's
// line and reason, a profile not built in, a map without a port).
std::variant<std::optional<MidiSetup>, std::string> MidiSetupOf(const MidiChoice& choice);

// The system's MIDI ports, one a line ("input: NAME", "output: NAME"),
// terminal-safe; why none could be listed, when none could.
std::string ListedPorts(midiport::Ports& ports);

}  // namespace bridge
