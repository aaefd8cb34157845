/*
 * Turns the switcher's record into the MIDI messages that set a control surface's lamps. LampValue
 * works out what a binding's lamp should show, and LampMessage puts that value in a message of the
 * binding's own address. Lamps does so for each bound lamp; LampChanges works out the value for
 * two records and keeps the lamps where they differ. Nothing is remembered between calls, so the
 * caller holds the earlier record.
 */
#include "lamps.h"

#include <algorithm>

#include "link/command_effects.h"

namespace midi {
namespace {

using Control = ControlAddress::Control;

constexpr std::uint32_t kMaxLevel = 100;

// The message's value for the lamp, from the record.
std::uint16_t LampValue(const Binding& binding, const devlink::SwitcherAllData& record) {
    const LampRule& lamp = *binding.lamp;
    switch (lamp.shows) {
        case LampRule::Shows::kSetting:
            // Lit when applying the request would leave the record as it is: with program source 3
            // on air, pgm 3 changes nothing and is on, while pgm 2 would change it and is off.
            return devlink::Apply(record, lamp.request) == record ? lamp.on : lamp.off;
        case LampRule::Shows::kState:
            if (record.*lamp.field == 0) return lamp.off;
            return lamp.blink.value_or(lamp.on);
        case LampRule::Shows::kLevel:
            break;
    }
    // A record is as the switcher sent it: a level past 100 is shown full.
    const std::uint32_t level = std::min<std::uint32_t>(record.*lamp.field, kMaxLevel);
    const std::uint32_t full =
        binding.address.control == Control::kPitchBend ? kMaxPitchBend : kMaxDataValue;
    // Rounds to the nearest in whole numbers: level 50 on a range of 127 gives (2 * 50 * 127 +
    // 100) / 200 = 64, and level 100 gives 127.
    return static_cast<std::uint16_t>((2 * level * full + kMaxLevel) / (2 * kMaxLevel));
}

MidiMessage LampMessage(const ControlAddress& address, std::uint16_t value) {
    switch (address.control) {
        case Control::kControlChange:
            return {MessageKind::kControlChange, address.channel, address.number, value};
        case Control::kPitchBend:
            return {MessageKind::kPitchBend, address.channel, 0, value};
        case Control::kNote:
        case Control::kProgramChange:  // the map gives a program change no lamp
            break;
    }
    return {MessageKind::kNoteOn, address.channel, address.number, value};
}

}  // namespace

std::vector<MidiMessage> Lamps(const MidiMap& map, const devlink::SwitcherAllData& record) {
    std::vector<MidiMessage> messages;
    for (const Binding& binding : map.bindings) {
        if (binding.lamp)
            messages.push_back(LampMessage(binding.address, LampValue(binding, record)));
    }
    return messages;
}

std::vector<MidiMessage> LampChanges(const MidiMap& map, const devlink::SwitcherAllData& before,
                                     const devlink::SwitcherAllData& after) {
    std::vector<MidiMessage> messages;
    for (const Binding& binding : map.bindings) {
        if (!binding.lamp) continue;
        const std::uint16_t now = LampValue(binding, after);
        if (now != LampValue(binding, before))
            messages.push_back(LampMessage(binding.address, now));
    }
    return messages;
}

}  // namespace midi
