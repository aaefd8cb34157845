/*
 * Reduces an incoming message to the address that bindings are kept under, finds the binding of an
 * address and words an address for a reader. A message goes through AddressOf and then
 * MidiMap::Find; its value plays no part in either.
 */
#include "midi_map.h"

#include <algorithm>

namespace midi {

using Control = ControlAddress::Control;

// A note's on and off give the same address, so one binding answers both, and whoever needs to
// tell them apart must look at the message's kind.
ControlAddress AddressOf(const MidiMessage& message) {
    switch (message.kind) {
        case MessageKind::kNoteOn:
        case MessageKind::kNoteOff:
            return {Control::kNote, message.channel, message.number};
        case MessageKind::kControlChange:
            return {Control::kControlChange, message.channel, message.number};
        case MessageKind::kProgramChange:
            return {Control::kProgramChange, message.channel, message.number};
        case MessageKind::kPitchBend:
            break;
    }
    return {Control::kPitchBend, message.channel, 0};
}

// The pointer leads into bindings, so it holds only until that vector is changed.
const Binding* MidiMap::Find(const ControlAddress& address) const {
    const auto found = std::find_if(bindings.begin(), bindings.end(),
                                    [&address](const Binding& b) { return b.address == address; });
    return found == bindings.end() ? nullptr : &*found;
}

std::string ShownAddress(const ControlAddress& address) {
    const std::string channel = " on channel " + std::to_string(address.channel);
    switch (address.control) {
        case Control::kNote:
            return "note " + std::to_string(address.number) + channel;
        case Control::kControlChange:
            return "cc " + std::to_string(address.number) + channel;
        case Control::kProgramChange:
            return "program " + std::to_string(address.number) + channel;
        case Control::kPitchBend:
            break;
    }
    return "pitch-bend" + channel;
}

}  // namespace midi
