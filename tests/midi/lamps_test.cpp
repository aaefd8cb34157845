// The lamps a record lights: each lit, unlit or blinking by its own message,
// the levels scaled to the message's range, and after the first only what
// changed.
#include "midi/lamps.h"

#include <gtest/gtest.h>

#include <vector>

#include "midi/midi_map_file.h"

namespace {

using devlink::SwitcherAllData;
using midi::MessageKind;
using midi::MidiMessage;

midi::MidiMap Map() {
    auto read = midi::ReadMidiMap(R"({"version": 1, "name": "Desk", "bindings": [
      {"note": 1, "channel": 2, "pgm": "1", "lamp": "pgm 1"},
      {"note": 2, "channel": 2, "lamp": "pgm 2"},
      {"note": 3, "channel": 2, "lamp": "pvw bar", "off": 1, "on": 5},
      {"note": 4, "channel": 2, "lamp": "ftb", "blink": 2},
      {"note": 5, "channel": 2, "lamp": "still"},
      {"note": 6, "channel": 2, "lamp": "pip"},
      {"note": 7, "channel": 2, "lamp": "transition mix"},
      {"note": 8, "channel": 2, "lamp": "wipe r"},
      {"note": 9, "channel": 2, "lamp": "rate 2"},
      {"note": 10, "channel": 2, "lamp": "audio afv"},
      {"cc": 11, "channel": 2, "lamp": "volume 1", "volume": [1, "value"]},
      {"pitch-bend": true, "channel": 3, "lamp": "volume 2"},
      {"note": 12, "channel": 2, "cut": true},
      {"cc": 13, "channel": 4, "lamp": "ftb"}
    ]})");
    if (const auto* error = std::get_if<midi::MapError>(&read)) {
        ADD_FAILURE() << midi::Describe(*error);
        return {};
    }
    return std::get<midi::MidiMap>(std::move(read));
}

MidiMessage Note(std::uint8_t number, std::uint16_t value) {
    return {MessageKind::kNoteOn, 2, number, value};
}

// PGM 1, PVW 3, out of black and STILL, PIP on, MIX, RATE 2, audio follows
// video, volume 1 at 0 and 2 at 100.
SwitcherAllData OnAir() {
    SwitcherAllData record;
    record.pgmCh = 1;
    record.pvwCh = 3;
    record.PIP_State = 1;
    record.TransType = devlink::kTransTypeMix;
    record.WipeType = 4;
    record.Rate = 1;
    record.AudioType = devlink::kAudioTypeAfv;
    record.AudioVol1 = 0;
    record.AudioVol2 = 100;
    return record;
}

TEST(MidiLamps, EachLampShowsTheRecordByItsOwnMessage) {
    const std::vector<MidiMessage> expected = {
        Note(1, 127),
        Note(2, 0),
        Note(3, 1),
        Note(4, 0),
        Note(5, 0),
        Note(6, 127),
        Note(7, 127),
        Note(8, 0),  // a wipe's direction shows only while the wipe is the transition
        Note(9, 127),
        Note(10, 127),
        {MessageKind::kControlChange, 2, 11, 0},
        {MessageKind::kPitchBend, 3, 0, 16383},
        {MessageKind::kControlChange, 4, 13, 0},
    };
    EXPECT_EQ(midi::Lamps(Map(), OnAir()), expected);
}

TEST(MidiLamps, EachLampFollowsItsOwnPartOfTheRecord) {
    struct Case {
        const char* what;
        void (*change)(SwitcherAllData&);
        std::vector<MidiMessage> changes;
    };
    const Case cases[] = {
        {"nothing", [](SwitcherAllData&) {}, {}},
        {"PGM 2", [](SwitcherAllData& r) { r.pgmCh = 2; }, {Note(1, 0), Note(2, 127)}},
        {"PGM 3", [](SwitcherAllData& r) { r.pgmCh = 3; }, {Note(1, 0)}},
        {"PVW BAR", [](SwitcherAllData& r) { r.pvwCh = 9; }, {Note(3, 5)}},
        // FTB blinks its "blink" value while black; a lamp of none is lit.
        {"black",
         [](SwitcherAllData& r) { r.FTB = 1; },
         {Note(4, 2), {MessageKind::kControlChange, 4, 13, 127}}},
        {"STILL", [](SwitcherAllData& r) { r.StillState = 1; }, {Note(5, 127)}},
        {"PIP off", [](SwitcherAllData& r) { r.PIP_State = 0; }, {Note(6, 0)}},
        {"WIPE R",
         [](SwitcherAllData& r) { r.TransType = devlink::kTransTypeWipe; },
         {Note(7, 0), Note(8, 127)}},
        {"FADE", [](SwitcherAllData& r) { r.TransType = devlink::kTransTypeFade; }, {Note(7, 0)}},
        {"the wipe's direction alone", [](SwitcherAllData& r) { r.WipeType = 0; }, {}},
        {"WIPE L",
         [](SwitcherAllData& r) {
             r.TransType = devlink::kTransTypeWipe;
             r.WipeType = 0;
         },
         {Note(7, 0)}},
        {"RATE 3", [](SwitcherAllData& r) { r.Rate = 2; }, {Note(9, 0)}},
        {"AUDIO MIX",
         [](SwitcherAllData& r) { r.AudioType = devlink::kAudioTypeMix; },
         {Note(10, 0)}},
        {"volume 1 at 50",
         [](SwitcherAllData& r) { r.AudioVol1 = 50; },
         {{MessageKind::kControlChange, 2, 11, 64}}},
        {"volume 2 at 99",
         [](SwitcherAllData& r) { r.AudioVol2 = 99; },
         {{MessageKind::kPitchBend, 3, 0, 16219}}},
        // A field no lamp shows.
        {"the PIP's size", [](SwitcherAllData& r) { r.PIP_Size = 2; }, {}},
    };
    const midi::MidiMap map = Map();
    const SwitcherAllData before = OnAir();
    for (const Case& one : cases) {
        SwitcherAllData after = before;
        one.change(after);
        EXPECT_EQ(midi::LampChanges(map, before, after), one.changes) << one.what;
    }
}

TEST(MidiLamps, ALevelIsScaledToTheMessagesRangeAndNeverPastIt) {
    struct Case {
        std::uint8_t level;
        std::uint16_t cc;
        std::uint16_t pitch_bend;
    };
    // Past 100 the record is as a switcher sent it: shown full.
    const Case cases[] = {{0, 0, 0},         {1, 1, 164},       {50, 64, 8192},   {99, 126, 16219},
                          {100, 127, 16383}, {101, 127, 16383}, {255, 127, 16383}};
    const midi::MidiMap map = Map();
    for (const Case& one : cases) {
        SwitcherAllData record = OnAir();
        record.AudioVol1 = one.level;
        record.AudioVol2 = one.level;
        const std::vector<MidiMessage> lamps = midi::Lamps(map, record);
        EXPECT_EQ(lamps[10], (MidiMessage{MessageKind::kControlChange, 2, 11, one.cc}))
            << int(one.level);
        EXPECT_EQ(lamps[11], (MidiMessage{MessageKind::kPitchBend, 3, 0, one.pitch_bend}))
            << int(one.level);
        for (const MidiMessage& lamp : lamps) {
            EXPECT_FALSE(midi::EncodeMidi(lamp).empty()) << int(one.level);
        }
    }
}

TEST(MidiLamps, EveryLevelOfAVolumeIsAChangeOfItsLamp) {
    const midi::MidiMap map = Map();
    SwitcherAllData before = OnAir();
    for (std::uint8_t level = 1; level <= 100; ++level) {
        SwitcherAllData after = before;
        after.AudioVol1 = level;
        after.AudioVol2 = level;
        EXPECT_EQ(midi::LampChanges(map, before, after).size(), 2u) << int(level);
        before = after;
    }
}

}  // namespace
