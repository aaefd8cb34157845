// The built-in maps: each reads by the map file's own strict reader, binds
// no message twice, asks only what the intake takes, lights only messages
// that can be sent, and does what its source's comment says it does.
#include "midi/profiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bridge/show_commands.h"
#include "bridge/show_request.h"
#include "midi/lamps.h"
#include "midi/midi_map_file.h"
#include "midi/requests.h"

namespace {

using midi::MessageKind;
using midi::MidiMessage;
using midi::MidiRequest;
using Control = midi::ControlAddress::Control;

// Profile looks a built-in map up by name and parses its text; a missing name or a parse error is
// recorded as a test failure and gives back an empty map. PressOf goes the other way, from a
// binding's address to a message that works it. The sweeping tests take the maps from
// BuiltInProfiles(), feed them through RequestOf or Lamps, and hand the outcome to the bridge's
// interpreter or to EncodeMidi. The two chart tests at the end compare chosen controls and lamps
// with literal tables, so a change to a map's layout has to be made in those tables as well.
midi::MidiMap Profile(std::string_view name) {
    const midi::BuiltInProfile* profile = midi::FindBuiltInProfile(name);
    if (profile == nullptr) {
        // ADD_FAILURE and not ASSERT: gtest's fatal assertions return without a value, which a
        // function returning a map cannot do.
        ADD_FAILURE() << "no profile " << name;
        return {};
    }
    auto read = midi::ReadMidiMap(profile->text);
    if (const auto* error = std::get_if<midi::MapError>(&read)) {
        ADD_FAILURE() << name << ": " << midi::Describe(*error);
        return {};
    }
    // The error case has returned by now, so the get cannot throw; the move spares a copy of the
    // bindings.
    return std::get<midi::MidiMap>(std::move(read));
}

// A press, or a knob or fader at its top.
MidiMessage PressOf(const midi::ControlAddress& address) {
    switch (address.control) {
        case Control::kNote:
            return {MessageKind::kNoteOn, address.channel, address.number, midi::kMaxDataValue};
        case Control::kControlChange:
            return {MessageKind::kControlChange, address.channel, address.number,
                    midi::kMaxDataValue};
        case Control::kProgramChange:
            // A program change says all it has to say in its number, so the value stays 0.
            return {MessageKind::kProgramChange, address.channel, address.number, 0};
        case Control::kPitchBend:
            break;
    }
    // Pitch bend is one control per channel and has no number; its value runs over 14 bits, not a
    // data byte's 7.
    return {MessageKind::kPitchBend, address.channel, 0, midi::kMaxPitchBend};
}

TEST(MidiProfiles, TheFiveAreThereByName) {
    std::set<std::string_view> names;
    for (const midi::BuiltInProfile& profile : midi::BuiltInProfiles()) names.insert(profile.name);
    // Compared as sets: the order of the built-in list is free, but a profile added, renamed or
    // removed must be entered here too.
    EXPECT_EQ(names, (std::set<std::string_view>{"xtouch-mini-mc", "xtouch-mini", "apc-mini-mk2",
                                                 "nanokontrol2", "default"}));
    // The start of two real names: the lookup must want the whole name, not a part of it.
    EXPECT_EQ(midi::FindBuiltInProfile("xtouch"), nullptr);
}

TEST(MidiProfiles, EachReadsAndBindsNoMessageTwice) {
    for (const midi::BuiltInProfile& profile : midi::BuiltInProfiles()) {
        SCOPED_TRACE(profile.name);
        const midi::MidiMap map = Profile(profile.name);
        EXPECT_FALSE(map.name.empty());
        // Fatal, because with no bindings the loop below would pass without having checked
        // anything.
        ASSERT_FALSE(map.bindings.empty());
        // Begun anew for each profile: two devices may well use the same address, but one map may
        // not use it twice.
        std::set<midi::ControlAddress> addresses;
        for (const midi::Binding& binding : map.bindings) {
            // insert gives false in second when the address is already in the set, which is how a
            // repeat shows.
            EXPECT_TRUE(addresses.insert(binding.address).second)
                << midi::ShownAddress(binding.address);
        }
    }
}

TEST(MidiProfiles, EachRequestIsOneTheIntakeTakes) {
    for (const midi::BuiltInProfile& profile : midi::BuiltInProfiles()) {
        const midi::MidiMap map = Profile(profile.name);
        for (const midi::Binding& binding : map.bindings) {
            // A binding may only light a lamp; there is no request to try then.
            if (!binding.request) continue;
            SCOPED_TRACE(std::string(profile.name) + " " + midi::ShownAddress(binding.address));
            // Goes through the map as a real message would, so this also shows that the address
            // made by PressOf finds its binding again.
            const auto request = midi::RequestOf(map, PressOf(binding.address));
            ASSERT_TRUE(request.has_value());
            // The intake takes one flat list with the word first: a fader at its top becomes
            // "volume", "1", "100".
            std::vector<std::string> words = {request->word};
            words.insert(words.end(), request->arguments.begin(), request->arguments.end());
            const bridge::ShowRequest show = bridge::RequestOfWords(words, "midi");
            const auto action = bridge::InterpretRequest(show.word, show.arguments);
            // Asks only that the intake does not refuse; whether it is the right action for the
            // control is for the chart test below to say.
            EXPECT_NE(action.kind, bridge::RequestAction::Kind::kRefused) << action.why;
        }
    }
}

TEST(MidiProfiles, EachLampsMessagesCanBeSent) {
    devlink::SwitcherAllData dark;
    devlink::SwitcherAllData lit;
    // The second record turns these states on and puts both volumes at 100, the top of their
    // scale, so that lamps are encoded with their lit and highest values as well as those of the
    // untouched record.
    lit.FTB = lit.StillState = lit.PIP_State = 1;
    lit.AudioVol1 = lit.AudioVol2 = 100;
    for (const midi::BuiltInProfile& profile : midi::BuiltInProfiles()) {
        const midi::MidiMap map = Profile(profile.name);
        for (const auto& record : {dark, lit}) {
            for (const MidiMessage& lamp : midi::Lamps(map, record)) {
                // An empty encoding marks a message that has no valid bytes, so a lamp with a bad
                // channel, number or value in a map is caught here.
                EXPECT_FALSE(midi::EncodeMidi(lamp).empty())
                    << profile.name << " channel " << int(lamp.channel) << " number "
                    << int(lamp.number);
            }
        }
    }
}

// What each source's comment says a few of its controls do.
TEST(MidiProfiles, EachDoesWhatItsChartSays) {
    struct Case {
        std::string_view profile;
        MidiMessage message;
        MidiRequest request;
    };
    // The pattern for the note rows: the lambda below copies it and replaces channel and number,
    // leaving a note-on at full velocity.
    const MidiMessage note_on = {MessageKind::kNoteOn, 1, 0, 127};
    const auto note = [&](std::uint8_t channel, std::uint8_t number) {
        MidiMessage message = note_on;
        message.channel = channel;
        message.number = number;
        return message;
    };
    const auto cc = [](std::uint8_t channel, std::uint8_t number, std::uint16_t value) {
        return MidiMessage{MessageKind::kControlChange, channel, number, value};
    };
    // Volumes are scaled to 0-100 and rounded to the nearest: controller value 64 gives 64 * 100 /
    // 127 = 50.4, so "50", and pitch bend 8192 gives 8192 * 100 / 16383 = 50.003, also "50".
    // Requests without arguments have an empty list, which must match too.
    const Case cases[] = {
        {"default", note(1, 36), {"pvw", {"1"}}},
        {"default", note(1, 39), {"pvw", {"4"}}},
        {"default", note(1, 40), {"pvw", {"bar"}}},
        {"default", note(1, 44), {"pgm", {"1"}}},
        {"default", note(1, 47), {"pgm", {"4"}}},
        {"default", note(1, 48), {"cut", {}}},
        {"default", note(1, 49), {"auto", {}}},
        {"default", note(1, 50), {"ftb", {}}},
        {"default", cc(1, 7, 127), {"volume", {"1", "100"}}},
        {"default", cc(1, 8, 0), {"volume", {"2", "0"}}},
        {"xtouch-mini", note(11, 8), {"pgm", {"1"}}},
        {"xtouch-mini", note(11, 15), {"ftb", {}}},
        {"xtouch-mini", note(11, 16), {"pvw", {"1"}}},
        {"xtouch-mini", note(11, 7), {"cue/go", {}}},
        {"xtouch-mini", cc(11, 2, 127), {"volume", {"2", "100"}}},
        // MC mode numbers its buttons by Mackie Control's keys: row by row here.
        {"xtouch-mini-mc", note(1, 89), {"pgm", {"1"}}},
        {"xtouch-mini-mc", note(1, 90), {"pgm", {"2"}}},
        {"xtouch-mini-mc", note(1, 40), {"pgm", {"3"}}},
        {"xtouch-mini-mc", note(1, 41), {"pgm", {"4"}}},
        {"xtouch-mini-mc", note(1, 42), {"pgm", {"bar"}}},
        {"xtouch-mini-mc", note(1, 43), {"cut", {}}},
        {"xtouch-mini-mc", note(1, 44), {"auto", {}}},
        {"xtouch-mini-mc", note(1, 45), {"ftb", {}}},
        {"xtouch-mini-mc", note(1, 87), {"pvw", {"1"}}},
        {"xtouch-mini-mc", note(1, 88), {"pvw", {"2"}}},
        {"xtouch-mini-mc", note(1, 91), {"pvw", {"3"}}},
        {"xtouch-mini-mc", note(1, 92), {"pvw", {"4"}}},
        {"xtouch-mini-mc", note(1, 86), {"pvw", {"bar"}}},
        {"xtouch-mini-mc", note(1, 93), {"transition", {"mix"}}},
        {"xtouch-mini-mc", note(1, 94), {"transition", {"fade"}}},
        {"xtouch-mini-mc", note(1, 95), {"still", {}}},
        {"xtouch-mini-mc", note(1, 32), {"rate", {"1"}}},
        {"xtouch-mini-mc", note(1, 39), {"cue/go", {}}},
        {"xtouch-mini-mc", {MessageKind::kPitchBend, 9, 0, 8192}, {"volume", {"1", "50"}}},
        {"apc-mini-mk2", note(1, 56), {"pgm", {"1"}}},
        {"apc-mini-mk2", note(1, 48), {"pvw", {"1"}}},
        {"apc-mini-mk2", note(1, 55), {"ftb", {}}},
        {"apc-mini-mk2", note(1, 112), {"cue/go", {}}},
        {"apc-mini-mk2", cc(1, 48, 127), {"volume", {"1", "100"}}},
        {"nanokontrol2", cc(1, 32, 127), {"pgm", {"1"}}},
        {"nanokontrol2", cc(1, 48, 127), {"pvw", {"1"}}},
        {"nanokontrol2", cc(1, 46, 127), {"cut", {}}},
        {"nanokontrol2", cc(1, 41, 127), {"auto", {}}},
        {"nanokontrol2", cc(1, 0, 64), {"volume", {"1", "50"}}},
    };
    for (const Case& one : cases) {
        // RequestOf gives an optional; an empty one is unequal to any request, so a control that
        // is not bound fails here without being dereferenced.
        EXPECT_EQ(midi::RequestOf(Profile(one.profile), one.message), one.request)
            << one.profile << " " << int(one.message.channel) << "/" << int(one.message.number);
    }
}

// The lamps the comments describe: where each device takes them, and how.
TEST(MidiProfiles, EachLightsItsLampsAsItsChartSays) {
    devlink::SwitcherAllData record;
    // With source 1 on program and FTB on, both lamps of each row below must be lit in the same
    // list.
    record.pgmCh = 1;
    record.FTB = 1;
    struct Case {
        std::string_view profile;
        MidiMessage pgm_1;
        MidiMessage ftb;
    };
    // A lamp's address need not be its button's. On xtouch-mini the button for program 1 sends
    // note 8 on channel 11, while its lamp is note 0 on channel 1; on apc-mini-mk2 the note stays
    // 56 but the lamp's channel is 7, not 1. On nanokontrol2 the two are the same.
    const Case cases[] = {
        {"default", {MessageKind::kNoteOn, 1, 44, 127}, {MessageKind::kNoteOn, 1, 50, 127}},
        // Standard mode's LEDs by their own numbering on channel 1: 1 lit, 2 blinking.
        {"xtouch-mini", {MessageKind::kNoteOn, 1, 0, 1}, {MessageKind::kNoteOn, 1, 7, 2}},
        // Mackie Control's LEDs: 127 lit, 1 flashing.
        {"xtouch-mini-mc", {MessageKind::kNoteOn, 1, 89, 127}, {MessageKind::kNoteOn, 1, 45, 1}},
        // Red at full brightness (channel 7); blinking red (channel 15).
        {"apc-mini-mk2", {MessageKind::kNoteOn, 7, 56, 5}, {MessageKind::kNoteOn, 15, 55, 5}},
        {"nanokontrol2",
         {MessageKind::kControlChange, 1, 32, 127},
         {MessageKind::kControlChange, 1, 45, 127}},
    };
    for (const Case& one : cases) {
        const std::vector<MidiMessage> lamps = midi::Lamps(Profile(one.profile), record);
        // Searched for, not compared as a list: a map lights other lamps as well, and their order
        // does not matter here. Kind, channel, number and value must all agree.
        EXPECT_NE(std::find(lamps.begin(), lamps.end(), one.pgm_1), lamps.end()) << one.profile;
        EXPECT_NE(std::find(lamps.begin(), lamps.end(), one.ftb), lamps.end()) << one.profile;
    }
}

}  // namespace
