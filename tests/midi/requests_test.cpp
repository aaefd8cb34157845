// A message through the map: the request a pad's press or a fader's move
// makes, in the words the show-control intake takes from any transport, and
// nothing for a release, a lamp or a message no binding answers.
#include "midi/requests.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bridge/show_commands.h"
#include "bridge/show_request.h"
#include "link/command_catalogue.h"
#include "midi/midi_map_file.h"

namespace {

using midi::MessageKind;
using midi::MidiMessage;
using midi::MidiRequest;

// A small map written out below is parsed afresh for each test, and short helpers build the
// messages sent through it. The first test compares RequestOf's answer with the table in Cases(),
// where an empty optional stands for no request. The second takes a selection of the same messages
// further, joining word and arguments into one list for RequestOfWords and InterpretRequest, and
// checks the action that comes out. The bindings and both tables belong together: changing a
// binding changes the rows that use it.
midi::MidiMap Map() {
    // "value" stands for the message's own value, scaled, where a number such as 80 is sent as it
    // is whatever the velocity. The last binding has a lamp and no request, so pressing it must do
    // nothing. Note 8 and controller 1 share channel 11, which lets the table try the right number
    // with the wrong kind.
    auto read = midi::ReadMidiMap(R"({"version": 1, "name": "Desk", "bindings": [
      {"note": 8, "channel": 11, "pgm": "1", "lamp": "pgm 1"},
      {"note": 12, "channel": 11, "pgm": "bar"},
      {"cc": 1, "channel": 11, "volume": [1, "value"], "lamp": "volume 1"},
      {"cc": 20, "channel": 1, "cut": true},
      {"note": 41, "channel": 1, "cue": "go"},
      {"program": 3, "channel": 1, "pvw": "3"},
      {"note": 16, "channel": 1, "ftb": true, "lamp": "ftb", "blink": 2},
      {"note": 17, "channel": 1, "ftb": "on"},
      {"note": 18, "channel": 1, "still": "off"},
      {"note": 19, "channel": 1, "pip": "on"},
      {"note": 20, "channel": 1, "volume": [2, 80]},
      {"pitch-bend": true, "channel": 9, "volume": [2, "value"]},
      {"note": 5, "channel": 1, "lamp": "pvw 2"}
    ]})");
    if (const auto* error = std::get_if<midi::MapError>(&read)) {
        ADD_FAILURE() << midi::Describe(*error);
        return {};
    }
    return std::get<midi::MidiMap>(std::move(read));
}

// A velocity of 0 makes this a release, as MIDI lets a device send a note-on at 0 in place of a
// note-off.
MidiMessage NoteOn(std::uint8_t channel, std::uint8_t note, std::uint16_t velocity = 127) {
    return {MessageKind::kNoteOn, channel, note, velocity};
}
MidiMessage NoteOff(std::uint8_t channel, std::uint8_t note) {
    return {MessageKind::kNoteOff, channel, note, 0};
}
MidiMessage Cc(std::uint8_t channel, std::uint8_t number, std::uint16_t value) {
    return {MessageKind::kControlChange, channel, number, value};
}
// The value is the whole 14-bit one, 0 to 16383 with 8192 at rest, which is why values are wider
// than a byte.
MidiMessage PitchBend(std::uint8_t channel, std::uint16_t value) {
    return {MessageKind::kPitchBend, channel, 0, value};
}

struct Case {
    MidiMessage message;
    // Empty when the message must make no request.
    std::optional<MidiRequest> request;
};

// Built on the first call and kept, so the reference stays good for the rest of the run.
const std::vector<Case>& Cases() {
    // Buttons turn on zero or not zero: controller 20 at 1 is a press, at 0 a release. Faders
    // round to the nearest of 0-100: 63 * 100 / 127 = 49.6 and 64 * 100 / 127 = 50.4 both give 50,
    // 126 gives 99.2 and so 99, and pitch bend 82 gives 82 * 100 / 16383 = 0.5005 and so 1. States
    // are worded by their command: "on" becomes "1" for ftb and "off" becomes "0" for still, but
    // pip keeps "on".
    static const std::vector<Case> cases = {
        // A pad: its press, never its release.
        {NoteOn(11, 8), MidiRequest{"pgm", {"1"}}},
        {NoteOn(11, 8, 1), MidiRequest{"pgm", {"1"}}},
        {NoteOff(11, 8), std::nullopt},
        {NoteOn(11, 8, 0), std::nullopt},
        {NoteOn(11, 12), MidiRequest{"pgm", {"bar"}}},
        {Cc(1, 20, 127), MidiRequest{"cut", {}}},
        {Cc(1, 20, 1), MidiRequest{"cut", {}}},
        {Cc(1, 20, 0), std::nullopt},
        {{MessageKind::kProgramChange, 1, 3, 0}, MidiRequest{"pvw", {"3"}}},
        {NoteOn(1, 41), MidiRequest{"cue/go", {}}},
        {NoteOn(1, 16), MidiRequest{"ftb", {}}},
        {NoteOn(1, 17), MidiRequest{"ftb", {"1"}}},
        {NoteOn(1, 18), MidiRequest{"still", {"0"}}},
        {NoteOn(1, 19), MidiRequest{"pip", {"on"}}},
        {NoteOn(1, 20), MidiRequest{"volume", {"2", "80"}}},
        // A knob or fader: every value, its release too, scaled to 0-100.
        {Cc(11, 1, 0), MidiRequest{"volume", {"1", "0"}}},
        {Cc(11, 1, 1), MidiRequest{"volume", {"1", "1"}}},
        {Cc(11, 1, 63), MidiRequest{"volume", {"1", "50"}}},
        {Cc(11, 1, 64), MidiRequest{"volume", {"1", "50"}}},
        {Cc(11, 1, 126), MidiRequest{"volume", {"1", "99"}}},
        {Cc(11, 1, 127), MidiRequest{"volume", {"1", "100"}}},
        {PitchBend(9, 0), MidiRequest{"volume", {"2", "0"}}},
        {PitchBend(9, 8192), MidiRequest{"volume", {"2", "50"}}},
        {PitchBend(9, 16383), MidiRequest{"volume", {"2", "100"}}},
        {PitchBend(9, 82), MidiRequest{"volume", {"2", "1"}}},
        // Not bound: another channel, kind or number; a lamp only.
        {NoteOn(10, 8), std::nullopt},
        {NoteOn(11, 9), std::nullopt},
        {Cc(11, 8, 127), std::nullopt},
        {NoteOn(11, 1), std::nullopt},
        {PitchBend(1, 8192), std::nullopt},
        {{MessageKind::kProgramChange, 2, 3, 0}, std::nullopt},
        {NoteOn(1, 5), std::nullopt},
    };
    return cases;
}

TEST(MidiRequests, AMessageMakesTheRequestItsBindingNames) {
    const midi::MidiMap map = Map();
    for (const Case& one : Cases()) {
        const auto request = midi::RequestOf(map, one.message);
        // Comparing the optionals covers both a wrong request and one made where none was due; the
        // text guards against reading an empty one.
        EXPECT_EQ(request, one.request)
            << int(one.message.kind) << " channel " << int(one.message.channel) << " number "
            << int(one.message.number) << " value " << one.message.value << ": "
            << (request ? request->word : "nothing");
    }
}

// The words as the web hands them in (digits a number, text otherwise),
// read by the intake's own interpreter: each asks for what its pad means.
TEST(MidiRequests, EachRequestIsOneTheIntakeTakes) {
    using Kind = bridge::RequestAction::Kind;
    // Not all fields count in each row: request is left empty for a cue, and wanted_on is looked
    // at only for kSetState.
    struct Expected {
        MidiMessage message;
        Kind kind;
        devlink::OperatorRequest request;
        bool wanted_on = false;
    };
    using devlink::OperatorRequestOf;
    // Here the words have become numbers: "bar" is program source 9, and pip's "on" is 1. A plain
    // ftb is an ordinary request, while ftb with "1" asks for a state, so the same operator
    // request comes with wanted_on beside it.
    const Expected expected[] = {
        {NoteOn(11, 8), Kind::kRequest, OperatorRequestOf("pgm", {1})},
        {NoteOn(11, 12), Kind::kRequest, OperatorRequestOf("pgm", {9})},
        {Cc(1, 20, 127), Kind::kRequest, OperatorRequestOf("cut")},
        {NoteOn(1, 16), Kind::kRequest, OperatorRequestOf("ftb")},
        {NoteOn(1, 17), Kind::kSetState, OperatorRequestOf("ftb"), true},
        {NoteOn(1, 18), Kind::kSetState, OperatorRequestOf("still"), false},
        {NoteOn(1, 19), Kind::kRequest, OperatorRequestOf("pip", {1})},
        {Cc(11, 1, 64), Kind::kRequest, OperatorRequestOf("volume", {1, 50})},
        {PitchBend(9, 16383), Kind::kRequest, OperatorRequestOf("volume", {2, 100})},
        {NoteOn(1, 41), Kind::kCue, {}},
    };
    const midi::MidiMap map = Map();
    for (const Expected& one : expected) {
        const auto request = midi::RequestOf(map, one.message);
        // Fatal, since the request is dereferenced just below; each row here is a message that has
        // one.
        ASSERT_TRUE(request.has_value()) << int(one.message.number);
        // Word first, then the arguments in order: pitch bend at its top becomes "volume", "2",
        // "100".
        std::vector<std::string> words = {request->word};
        words.insert(words.end(), request->arguments.begin(), request->arguments.end());
        const bridge::ShowRequest show = bridge::RequestOfWords(words, "midi");
        const bridge::RequestAction action = bridge::InterpretRequest(show.word, show.arguments);
        // Set after the words are made, so that a failure in the checks below names the request it
        // came from.
        SCOPED_TRACE(request->word);
        EXPECT_EQ(action.kind, one.kind) << action.why;
        // A cue carries its own word and no operator request, so the comparison further down is
        // skipped for it.
        if (one.kind == Kind::kCue) {
            EXPECT_EQ(action.cue, bridge::CueWord::kGo);
            continue;
        }
        EXPECT_EQ(action.request, one.request);
        if (one.kind == Kind::kSetState) {
            EXPECT_EQ(action.wanted_on, one.wanted_on);
        }
    }
}

}  // namespace
