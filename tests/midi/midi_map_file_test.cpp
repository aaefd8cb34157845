// The MIDI map file: each binding reads as its message, its request in the
// command table's words and its lamp, and every way a hand edit can go wrong
// refuses the whole file with its line.
#include "midi/midi_map_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "link/command_catalogue.h"

namespace {

using midi::Binding;
using midi::ControlAddress;
using midi::LampRule;
using midi::MapError;
using midi::MidiMap;
using Control = ControlAddress::Control;

// Parses a map that the calling test expects to be accepted. A refusal is recorded with the
// reader's own message and the text, and an empty map comes back so that the caller can go on.
// ADD_FAILURE is used because the ASSERT macros return without a value, which a function returning
// a MidiMap cannot do.
MidiMap Read(std::string_view text) {
    auto read = midi::ReadMidiMap(text);
    // get_if gives null when the variant holds a map, so this branch runs only on a refusal.
    if (const auto* error = std::get_if<MapError>(&read)) {
        ADD_FAILURE() << midi::Describe(*error) << "\n" << text;
        return {};
    }
    return std::get<MidiMap>(std::move(read));
}

// A map whose bindings begin on line 3.
std::string WithBindings(std::string_view bindings) {
    return "{\"version\": 1, \"name\": \"Desk\",\n\"bindings\": [\n" + std::string(bindings) +
           "\n]}\n";
}

// Reads one object through a whole map, so the binding passes every check a real file does. If
// Read has already failed, its empty map fails the count here too, and one bad text is reported
// twice.
Binding OneBinding(std::string_view binding) {
    const MidiMap map = Read(WithBindings(binding));
    // Without this check a refused text would index into an empty vector below.
    if (map.bindings.size() != 1) {
        ADD_FAILURE() << "not one binding: " << binding;
        return {};
    }
    return map.bindings[0];
}

// count bindings, one a line from line 3 on: notes of channel 1, then 2, ...
std::string ManyBindings(std::size_t count) {
    // The pair of note and channel has to differ for each binding, or the map would be refused for
    // a message bound twice. Binding 0 is note 0 on channel 1, binding 127 is note 127 on channel
    // 1, and binding 128 is note 0 on channel 2. Channels end at 16, so this works for counts up
    // to 2048.
    std::string bindings;
    for (std::size_t i = 0; i < count; ++i) {
        // The separator goes before each binding but the first, so there is no trailing comma, and
        // binding i stands on line i + 3.
        bindings += std::string(i > 0 ? ",\n" : "") + "{\"note\": " + std::to_string(i % 128) +
                    ", \"channel\": " + std::to_string(1 + i / 128) + ", \"cut\": true}";
    }
    return WithBindings(bindings);
}

std::string Named(std::string_view name) {
    return "{\"version\": 1,\n\"name\": \"" + std::string(name) +
           "\",\n\"bindings\": [{\"note\": 1, \"channel\": 1, \"cut\": true}]}";
}

// The raw string needs its own delimiter because the name ends in a parenthesis followed by a
// quote, which would close a plain raw string. The test below finds the bindings by position, so a
// line added or moved here has to be matched there.
constexpr std::string_view kXTouchSample =
    R"json({"version": 1, "name": "X-Touch Mini (standard mode)",
 "bindings": [
   {"note": 8, "channel": 11, "pgm": "1", "lamp": "pgm 1"},
   {"cc": 1, "channel": 11, "volume": [1, "value"], "lamp": "volume 1"},
   {"note": 40, "channel": 1, "cut": true},
   {"note": 41, "channel": 1, "cue": "go"},
   {"program": 3, "channel": 1, "pvw": "3"},
   {"note": 16, "channel": 1, "ftb": true, "lamp": "ftb", "off": 0, "on": 127, "blink": 2},
   {"pitch-bend": true, "channel": 9, "volume": [2, "value"]},
   {"note": 0, "channel": 1, "lamp": "pvw bar", "off": 3, "on": 5}
 ]})json";

// Checks the sample in two passes: a table covers the address and the request of each binding,
// then the lamps are checked one by one by index.
TEST(MidiMapFile, ABindingReadsAsItsMessageItsRequestAndItsLamp) {
    const MidiMap map = Read(kXTouchSample);
    EXPECT_EQ(map.name, "X-Touch Mini (standard mode)");
    struct Expected {
        ControlAddress address;
        std::string word;  // empty: a lamp only
        std::vector<std::string> arguments;
        // The index in arguments that the knob's or fader's position fills. For a volume of [1,
        // "value"] the arguments are {"1", "value"} and this is 1.
        std::optional<std::size_t> value_at;
    };
    // One row for each binding, in the order of the sample. An address is written as control,
    // channel, number, while the sample gives the number first: note 8 on channel 11 becomes
    // {kNote, 11, 8}. A pitch-bend has no number of its own and reads as number 0.
    const Expected expected[] = {
        {{Control::kNote, 11, 8}, "pgm", {"1"}, std::nullopt},
        {{Control::kControlChange, 11, 1}, "volume", {"1", "value"}, 1},
        {{Control::kNote, 1, 40}, "cut", {}, std::nullopt},
        {{Control::kNote, 1, 41}, "cue/go", {}, std::nullopt},
        {{Control::kProgramChange, 1, 3}, "pvw", {"3"}, std::nullopt},
        {{Control::kNote, 1, 16}, "ftb", {}, std::nullopt},
        {{Control::kPitchBend, 9, 0}, "volume", {"2", "value"}, 1},
        {{Control::kNote, 1, 0}, "", {}, std::nullopt},
    };
    // This has to stop the test, since the loop uses one index for both lists and the lamp checks
    // below reach up to binding 7.
    ASSERT_EQ(map.bindings.size(), std::size(expected));
    for (std::size_t i = 0; i < map.bindings.size(); ++i) {
        const Binding& binding = map.bindings[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(binding.address, expected[i].address);
        // An empty word stands for no request. A mismatch ends the test here, before the request
        // is dereferenced.
        ASSERT_EQ(binding.request.has_value(), !expected[i].word.empty());
        // Only the last row, which has a lamp and no request, leaves the loop here.
        if (!binding.request) continue;
        EXPECT_EQ(binding.request->word, expected[i].word);
        EXPECT_EQ(binding.request->arguments, expected[i].arguments);
        EXPECT_EQ(binding.request->value_at, expected[i].value_at);
        // Both bindings that take a position are volumes, whose levels run from 0 to 100, so one
        // expected top serves for both.
        if (binding.request->value_at) {
            EXPECT_EQ(binding.request->value_high, 100u);
        }
    }

    // The indexes are those of the sample's lines: 0, 1, 5 and 7 carry a lamp. The optional is
    // dereferenced without a check, so these lines depend on that order.
    const LampRule& pgm = *map.bindings[0].lamp;
    EXPECT_EQ(pgm.shows, LampRule::Shows::kSetting);
    EXPECT_EQ(pgm.request, devlink::OperatorRequestOf("pgm", {1}));
    // This lamp gives neither "off" nor "on" in the sample, so 0 and 127 here are the defaults,
    // and a lamp without "blink" has none at all.
    EXPECT_EQ(pgm.off, 0);
    EXPECT_EQ(pgm.on, 127);
    EXPECT_FALSE(pgm.blink.has_value());
    const LampRule& volume = *map.bindings[1].lamp;
    EXPECT_EQ(volume.shows, LampRule::Shows::kLevel);
    // The field is a pointer to a member of the record, so this checks which member the lamp will
    // read and not a value in it.
    EXPECT_EQ(volume.field, &devlink::SwitcherAllData::AudioVol1);
    const LampRule& ftb = *map.bindings[5].lamp;
    EXPECT_EQ(ftb.shows, LampRule::Shows::kState);
    EXPECT_EQ(ftb.field, &devlink::SwitcherAllData::FTB);
    EXPECT_EQ(ftb.blink, std::optional<std::uint8_t>(2));
    const LampRule& bar = *map.bindings[7].lamp;
    // The lamp's "bar" is held as source 9 in the request, the same source that a binding may
    // write as the number 9.
    EXPECT_EQ(bar.request, devlink::OperatorRequestOf("pvw", {9}));
    EXPECT_EQ(bar.off, 3);
    EXPECT_EQ(bar.on, 5);
    // The other four bindings name no lamp, and none may be made up for them from their request.
    EXPECT_FALSE(map.bindings[2].lamp || map.bindings[3].lamp || map.bindings[4].lamp ||
                 map.bindings[6].lamp);
}

// Reads each case as a one-binding map and compares the request word for word, then uses the words
// collected on the way to prove that the table of cases covers the whole command catalogue.
TEST(MidiMapFile, EveryRequestIsInTheCommandTablesWords) {
    struct Case {
        std::string binding;
        std::string word;
        std::vector<std::string> arguments;
    };
    // Several spellings come down to one: the number 9 becomes "bar", pip 0 becomes "off", and
    // "FADE" becomes "fade". The state wanted differs by command: ftb and still turn "on" into
    // "1", while pip keeps "on". A cue joins its value to the word, so "go" gives "cue/go" and no
    // arguments.
    const Case cases[] = {
        {R"({"note": 1, "channel": 1, "pgm": "bar"})", "pgm", {"bar"}},
        {R"({"note": 1, "channel": 1, "pgm": 9})", "pgm", {"bar"}},
        {R"({"note": 1, "channel": 1, "pvw": 4})", "pvw", {"4"}},
        {R"({"note": 1, "channel": 1, "cut": true})", "cut", {}},
        {R"({"note": 1, "channel": 1, "auto": true})", "auto", {}},
        // FTB and STILL: the key, or the state wanted as the intake takes it (ftb 1).
        {R"({"note": 1, "channel": 1, "ftb": true})", "ftb", {}},
        {R"({"note": 1, "channel": 1, "ftb": "on"})", "ftb", {"1"}},
        {R"({"note": 1, "channel": 1, "still": "off"})", "still", {"0"}},
        {R"({"note": 1, "channel": 1, "still": "ON"})", "still", {"1"}},
        {R"({"note": 1, "channel": 1, "pip": "on"})", "pip", {"on"}},
        {R"({"note": 1, "channel": 1, "pip": 0})", "pip", {"off"}},
        {R"({"note": 1, "channel": 1, "transition": "FADE"})", "transition", {"fade"}},
        {R"({"note": 1, "channel": 1, "wipe": "u"})", "wipe", {"u"}},
        {R"({"note": 1, "channel": 1, "rate": 3})", "rate", {"3"}},
        {R"({"note": 1, "channel": 1, "audio": "afv"})", "audio", {"afv"}},
        {R"({"note": 1, "channel": 1, "volume": [2, 80]})", "volume", {"2", "80"}},
        {R"({"cc": 1, "channel": 1, "volume": [2, "value"]})", "volume", {"2", "value"}},
        {R"({"note": 1, "channel": 1, "f2": true})", "f2", {}},
        {R"({"note": 1, "channel": 1, "f3": true})", "f3", {}},
        {R"({"note": 1, "channel": 1, "cue": "go"})", "cue/go", {}},
        {R"({"note": 1, "channel": 1, "cue": "skip"})", "cue/skip", {}},
        {R"({"note": 1, "channel": 1, "cue": "stop"})", "cue/stop", {}},
    };
    std::set<std::string> words;
    for (const Case& one : cases) {
        const Binding binding = OneBinding(one.binding);
        // Ends the test before the request is dereferenced. The coverage check below then does not
        // run either.
        ASSERT_TRUE(binding.request.has_value()) << one.binding;
        EXPECT_EQ(binding.request->word, one.word) << one.binding;
        EXPECT_EQ(binding.request->arguments, one.arguments) << one.binding;
        words.insert(binding.request->word);
    }
    // Ties the cases to the catalogue: a command added there fails this test until it gets a case
    // above.
    for (const devlink::OperatorCommand& command : devlink::kOperatorCommands) {
        EXPECT_TRUE(words.contains(command.word)) << command.word << " has no case";
    }
}

// Reads each lamp text from a binding that has a lamp and no request, and checks the kind of lamp,
// the request it stands for and, where one is given, the record field behind it.
TEST(MidiMapFile, EachLampShowsWhatItsWordsName) {
    using devlink::OperatorRequestOf;
    using devlink::SwitcherAllData;
    struct Case {
        std::string lamp;
        LampRule::Shows shows;
        devlink::OperatorRequest request;
        // Null means that the field is not compared for this case, not that the lamp's field has
        // to be null.
        devlink::RecordField field;
    };
    using Shows = LampRule::Shows;
    // "pip" alone means pip on, so it gives 1, and "pip off" gives 0. The volume lamp names only a
    // channel, so its request is expected with 0 as the level: "volume 2" gives {2, 0}.
    const Case cases[] = {
        {"pgm 3", Shows::kSetting, OperatorRequestOf("pgm", {3}), nullptr},
        {"pvw bar", Shows::kSetting, OperatorRequestOf("pvw", {9}), nullptr},
        {"pip", Shows::kSetting, OperatorRequestOf("pip", {1}), nullptr},
        {"pip off", Shows::kSetting, OperatorRequestOf("pip", {0}), nullptr},
        {"rate 2", Shows::kSetting, OperatorRequestOf("rate", {2}), nullptr},
        {"transition mix", Shows::kSetting,
         OperatorRequestOf("transition", {devlink::CMD_TRANS_MIX}), nullptr},
        {"wipe d", Shows::kSetting, OperatorRequestOf("wipe", {6}), nullptr},
        {"audio afv", Shows::kSetting, OperatorRequestOf("audio", {devlink::CMD_AUDIO_AFV}),
         nullptr},
        {"ftb", Shows::kState, OperatorRequestOf("ftb"), &SwitcherAllData::FTB},
        {"still", Shows::kState, OperatorRequestOf("still"), &SwitcherAllData::StillState},
        {"volume 2", Shows::kLevel, OperatorRequestOf("volume", {2, 0}),
         &SwitcherAllData::AudioVol2},
    };
    for (const Case& one : cases) {
        const Binding binding =
            OneBinding("{\"cc\": 1, \"channel\": 1, \"lamp\": \"" + one.lamp + "\"}");
        ASSERT_TRUE(binding.lamp.has_value()) << one.lamp;
        EXPECT_EQ(binding.lamp->shows, one.shows) << one.lamp;
        EXPECT_EQ(binding.lamp->request, one.request) << one.lamp;
        if (one.field != nullptr) {
            EXPECT_EQ(binding.lamp->field, one.field) << one.lamp;
        }
    }
}

// The accepting side of the limits. The refusal test below goes one past the limits on bindings
// and name, and past the limit on file size.
TEST(MidiMapFile, TheBoundsThemselvesAreTaken) {
    EXPECT_EQ(Read(ManyBindings(midi::kMaxBindings)).bindings.size(), midi::kMaxBindings);
    const std::string longest(midi::kMaxMapNameBytes, 'n');
    EXPECT_EQ(Read(Named(longest)).name, longest);
    // A file of the longest size, filled out with blanks.
    std::string text = WithBindings(R"({"note": 1, "channel": 16, "cut": true})");
    // Three characters from the end is just before the closing bracket, where JSON allows blanks.
    // Both sizes are taken before the insertion, so the text grows by exactly what it lacks. It
    // has to start out shorter than the limit, or the unsigned subtraction would wrap.
    text.insert(text.size() - 3, midi::kMaxMapFileBytes - text.size(), ' ');
    // Makes sure that the text really is at the limit, or the read below would prove nothing about
    // it.
    ASSERT_EQ(text.size(), midi::kMaxMapFileBytes);
    EXPECT_EQ(Read(text).bindings.size(), 1u);
    // One message's note and controller, and its note on another channel, are three.
    EXPECT_EQ(Read(WithBindings(R"({"note": 8, "channel": 1, "cut": true},
      {"cc": 8, "channel": 1, "cut": true},
      {"note": 8, "channel": 2, "cut": true})"))
                  .bindings.size(),
              3u);
}

struct Refusal {
    std::string text;
    // Counted from 1, with 0 for a fault of the file as a whole, such as its length.
    int line;
    std::string reason;  // found in it
};

std::string Bound(std::string_view keys) {
    return WithBindings("{" + std::string(keys) + "}");
}

TEST(MidiMapFile, AFaultRefusesTheWholeFileWithItsLine) {
    const Refusal cases[] = {
        // Keys: unknown, or given twice.
        {"{\"version\": 1,\n\"name\": \"M\",\n\"colour\": 1}", 3, "unknown key \"colour\""},
        {Bound("\"note\": 1, \"channel\": 1,\n\"cut\": true, \"colour\": 1"), 4,
         "unknown key \"colour\""},
        {Bound(R"("note": 1, "channel": 1, "fade": true)"), 3, "unknown key \"fade\""},
        {Bound(R"("note": 1, "channel": 1, "value": 1)"), 3, "unknown key \"value\""},
        {Bound(R"("note": 1, "channel": 1, "scene": "a")"), 3, "unknown key \"scene\""},
        {Bound("\"note\": 1,\n\"note\": 2"), 4, "\"note\" given twice"},
        {"{\"version\": 1,\n\"name\": \"M\",\n\"name\": \"N\"}", 3, "\"name\" given twice"},
        // The version.
        {"{\"name\": \"M\",\n\"bindings\": [{\"note\": 1, \"channel\": 1, \"cut\": true}]\n}", 3,
         "no version"},
        {"{\"version\": 2, \"name\": \"M\"}", 1, "version 2 is not one this program reads (1)"},
        {"{\"version\": \"1\"}", 1, "version is a number"},
        {"{\"version\": 1.0}", 1, "version is a number"},
        // The message and its channel.
        {Bound(R"("note": 1, "channel": 0, "cut": true)"), 3, "channel is a number from 1 to 16"},
        {Bound(R"("note": 1, "channel": 17, "cut": true)"), 3, "channel is a number from 1 to 16"},
        {Bound(R"("note": 1, "channel": "1", "cut": true)"), 3, "channel is a number from 1"},
        {Bound(R"("note": 1, "channel": [1], "cut": true)"), 3, "channel is a number from 1"},
        {Bound(R"("note": 128, "channel": 1, "cut": true)"), 3, "note is a number from 0 to 127"},
        {Bound(R"("note": -1, "channel": 1, "cut": true)"), 3, "note is a number from 0 to 127"},
        {Bound(R"("note": "8", "channel": 1, "cut": true)"), 3, "note is a number from 0 to 127"},
        {Bound(R"("note": 8.0, "channel": 1, "cut": true)"), 3, "note is a number from 0 to 127"},
        {Bound(R"("note": {"n": 8}, "channel": 1, "cut": true)"), 3, "note is a number"},
        {Bound(R"("cc": 128, "channel": 1, "cut": true)"), 3, "cc is a number from 0 to 127"},
        {Bound(R"("program": 200, "channel": 1, "pvw": "1")"), 3, "program is a number from 0"},
        {Bound(R"("note": 18446744073709551615, "channel": 1, "cut": true)"), 3,
         "note is a number from 0 to 127"},
        {Bound(R"("pitch-bend": false, "channel": 1, "volume": [1, "value"])"), 3,
         "pitch-bend is true"},
        {Bound(R"("pitch-bend": 1, "channel": 1, "volume": [1, "value"])"), 3,
         "pitch-bend is true"},
        {Bound("\"note\": 1,\n\"cc\": 2, \"channel\": 1, \"cut\": true"), 4,
         "a binding answers one message: note and cc are two"},
        {Bound("\"channel\": 1,\n\"cut\": true"), 3, "a binding names its message"},
        {Bound("\"note\": 1,\n\"cut\": true"), 3, "a binding names its channel: 1 to 16"},
        {WithBindings("{\"note\": 8, \"channel\": 11, \"pgm\": \"1\"},\n"
                      "{\"channel\": 11,\n\"note\": 8, \"pgm\": \"2\"}"),
         5, "note 8 on channel 11 is bound twice (first on line 3)"},
        {WithBindings("{\"pitch-bend\": true, \"channel\": 9, \"volume\": [1, \"value\"]},\n"
                      "{\"pitch-bend\": true, \"channel\": 9, \"lamp\": \"volume 1\"}"),
         4, "pitch-bend on channel 9 is bound twice (first on line 3)"},
        {WithBindings("{\"cc\": 7, \"channel\": 2, \"lamp\": \"pgm 1\"},\n"
                      "{\"cc\": 7, \"channel\": 2, \"cut\": true}"),
         4, "cc 7 on channel 2 is bound twice"},
        // A request's value.
        {Bound(R"("note": 1, "channel": 1, "pgm": "5")"), 3, "pgm takes 1, 2, 3, 4 or bar (9)"},
        {Bound(R"("note": 1, "channel": 1, "pgm": true)"), 3, "pgm takes 1, 2, 3, 4 or bar (9)"},
        {Bound(R"("cc": 1, "channel": 1, "pgm": "value")"), 3, "pgm takes 1, 2, 3, 4 or bar"},
        {Bound(R"("note": 1, "channel": 1, "pgm": ["1"])"), 3, "pgm takes 1, 2, 3, 4 or bar"},
        {Bound(R"("note": 1, "channel": 1, "rate": 4)"), 3, "rate takes 1, 2 or 3"},
        {Bound(R"("note": 1, "channel": 1, "cut": false)"), 3, "cut takes true"},
        {Bound(R"("note": 1, "channel": 1, "cut": 1)"), 3, "cut takes true"},
        {Bound(R"("note": 1, "channel": 1, "ftb": false)"), 3,
         "ftb takes true (the key) or the state wanted: on or off"},
        {Bound(R"("note": 1, "channel": 1, "still": "maybe")"), 3, "still takes true (the key)"},
        {Bound(R"("note": 1, "channel": 1, "cue": "load")"), 3, "cue takes go, skip or stop"},
        {Bound(R"("note": 1, "channel": 1, "cue": true)"), 3, "cue takes go, skip or stop"},
        {Bound(R"("cc": 1, "channel": 1, "volume": 80)"), 3,
         "volume takes [CHANNEL, LEVEL]: 1 or 2, then 0-100 or \"value\""},
        {Bound(R"("cc": 1, "channel": 1, "volume": [3, "value"])"), 3, "volume takes [CHANNEL"},
        {Bound(R"("cc": 1, "channel": 1, "volume": [1, 101])"), 3, "volume takes [CHANNEL"},
        {Bound(R"("cc": 1, "channel": 1, "volume": [1])"), 3, "volume takes [CHANNEL"},
        {Bound(R"("cc": 1, "channel": 1, "volume": [1, "value", 2])"), 3, "volume takes"},
        {Bound(R"("cc": 1, "channel": 1, "volume": [1, ["value"]])"), 3, "volume takes"},
        {Bound(R"("cc": 1, "channel": 1, "volume": ["value", 80])"), 3, "volume takes"},
        {Bound(R"("cc": 1, "channel": 1, "volume": [1, "VALUE"])"), 3, "volume takes"},
        {Bound("\"note\": 1, \"channel\": 1, \"pgm\": \"1\",\n\"cut\": true"), 4,
         "a binding makes one request: pgm and cut are two"},
        {Bound("\"note\": 1, \"channel\": 1,\n\"volume\": [1, \"value\"]"), 4,
         "\"value\" is a knob's or a fader's: it goes with a cc or a pitch-bend"},
        {Bound("\"program\": 1, \"channel\": 1,\n\"volume\": [1, \"value\"]"), 4,
         "\"value\" is a knob's or a fader's"},
        {Bound("\"pitch-bend\": true, \"channel\": 1,\n\"cut\": true"), 4,
         "a pitch-bend is a fader: its request takes \"value\""},
        // A lamp.
        {Bound(R"("note": 1, "channel": 1, "lamp": "tally")"), 3,
         "unknown lamp \"tally\": a lamp is pgm SOURCE, pvw SOURCE, ftb, still, pip, "
         "transition TYPE, wipe DIRECTION, rate RATE, audio MODE or volume CHANNEL"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "cut")"), 3, "cut lights no lamp: a lamp is"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "f2")"), 3, "f2 lights no lamp"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "pgm 5")"), 3,
         "the pgm lamp takes SOURCE: 1, 2, 3, 4 or bar (9)"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "pgm")"), 3, "the pgm lamp takes SOURCE"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "rate 0")"), 3, "the rate lamp takes RATE"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "pgm  3")"), 3, "unknown lamp \"pgm  3\""},
        {Bound(R"("note": 1, "channel": 1, "lamp": " pgm 3")"), 3, "unknown lamp"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "pgm 3 ")"), 3, "unknown lamp"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "pgm 3 4")"), 3, "unknown lamp"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "")"), 3, "unknown lamp"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "ftb on")"), 3, "ftb is a lamp of no value"},
        {Bound(R"("cc": 1, "channel": 1, "lamp": "volume 3")"), 3,
         "the volume lamp takes CHANNEL: 1 or 2"},
        {Bound(R"("cc": 1, "channel": 1, "lamp": "volume")"), 3, "the volume lamp takes CHANNEL"},
        {Bound(R"("note": 1, "channel": 1, "lamp": 5)"), 3, "lamp is a text: a lamp is pgm"},
        {Bound(R"("note": 1, "channel": 1, "lamp": ["pgm 1"])"), 3, "lamp is a text"},
        {Bound("\"note\": 1, \"channel\": 1, \"lamp\": \"pgm 1" + std::string(40, ' ') + "\""), 3,
         "unknown lamp"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "pgm 1", "on": 128)"), 3,
         "on is a number from 0 to 127"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "pgm 1", "off": -1)"), 3,
         "off is a number from 0 to 127"},
        {Bound(R"("note": 1, "channel": 1, "lamp": "ftb", "blink": "2")"), 3,
         "blink is a number from 0 to 127"},
        {Bound("\"note\": 1, \"channel\": 1, \"lamp\": \"pgm 1\",\n\"blink\": 2"), 4,
         "only the ftb lamp blinks (while black)"},
        {Bound("\"note\": 1, \"channel\": 1, \"lamp\": \"still\", \"on\": 1,\n\"blink\": 2"), 4,
         "only the ftb lamp blinks"},
        {Bound("\"note\": 1, \"channel\": 1, \"cut\": true,\n\"on\": 1, \"off\": 2"), 4,
         "on goes only with a lamp"},
        {Bound("\"program\": 1, \"channel\": 1, \"pvw\": \"1\",\n\"lamp\": \"pvw 1\""), 4,
         "a program change lights no lamp"},
        {Bound("\"note\": 1, \"channel\": 1,\n\"lamp\": \"volume 1\""), 4,
         "a level is shown by a cc or a pitch-bend, not a note"},
        {Bound("\"pitch-bend\": true, \"channel\": 1,\n\"lamp\": \"pgm 1\""), 4,
         "a pitch-bend shows a level: its lamp is volume CHANNEL"},
        {Bound("\"cc\": 1, \"channel\": 1, \"lamp\": \"volume 1\",\n\"on\": 100"), 4,
         "a volume lamp shows the level: no off, on or blink"},
        {Bound("\"note\": 1,\n\"channel\": 1"), 3,
         "a binding makes a request, lights a lamp or both"},
        // The bindings and the map.
        {"{\"version\": 1, \"name\": \"M\",\n\"bindings\": []}", 2, "no bindings"},
        {"{\"version\": 1,\n\"name\": \"M\"\n}", 3, "no bindings: a map holds 1 to 512"},
        {"{\"version\": 1, \"name\": \"M\", \"bindings\": {}}", 1, "bindings is a list"},
        {"{\"version\": 1, \"name\": \"M\", \"bindings\": [\n5]}", 2, "a binding is an object"},
        {"{\"version\": 1, \"name\": \"M\", \"bindings\": [\n[1]]}", 2, "a binding is an object"},
        {"{\"version\": 1,\n\"bindings\": [{\"note\": 1, \"channel\": 1, \"cut\": true}]\n}", 3,
         "no name"},
        {ManyBindings(midi::kMaxBindings + 1), int(midi::kMaxBindings) + 3,
         "more than 512 bindings"},
        // Names: 1 to 64 bytes of text, no controls.
        {Named(""), 2, "name is a text of 1 to 64 bytes"},
        {Named(std::string(midi::kMaxMapNameBytes + 1, 'n')), 2, "name is a text of 1 to 64"},
        {Named("Desk\\u0007"), 2, "name holds a control character"},
        {Named("Desk\\u0085"), 2, "name holds a control character"},
        {Named("Desk\xC3"), 2, "ill-formed UTF-8"},
        {"{\"version\": 1, \"name\": 5}", 1, "name is a text of 1 to 64 bytes"},
        // Not a map at all.
        {"[1]", 1, "a map is one object"},
        {"\"bindings\"", 1, "a map is one object"},
        {"{\"version\": 1,\n\"name\": \"M\",\n}", 3, "not JSON"},
        {"", 1, "not JSON"},
        {std::string("{\"version\": 1}\n\0{", 17), 2, "a NUL byte"},
        {"{\"version\": 1, \"name\": \"" + std::string(midi::kMaxMapFileBytes, 'n') + "\"}", 0,
         "longer than 65536 bytes"},
    };
    for (const Refusal& refusal : cases) {
        // Cut to 300 characters because one of the texts is longer than the largest file allowed
        // and would flood the failure output.
        SCOPED_TRACE(refusal.text.substr(0, 300));
        const auto read = midi::ReadMidiMap(refusal.text);
        // std::get throws on the wrong alternative, so an accepted text has to end the test here.
        ASSERT_TRUE(std::holds_alternative<MapError>(read));
        const MapError& error = std::get<MapError>(read);
        EXPECT_EQ(error.line, refusal.line) << error.reason;
        // Only a part of the reason is looked for, so a case may quote as much of the wording as
        // it cares about.
        EXPECT_NE(error.reason.find(refusal.reason), std::string::npos) << error.reason;
    }
}

TEST(MidiMapFile, ReceivedTextInARefusalIsShownEscapedAndShort) {
    // The doubled backslash leaves a JSON escape in the text, so the file itself holds no control
    // byte. The escape character appears only once the reader has decoded the string, followed by
    // 1000 letters to test the shortening.
    const std::string hostile = "\\u001b[2J" + std::string(1000, 'k');
    // Three places where a refusal quotes the file: an unknown key of the map, an unknown key of a
    // binding, and an unknown lamp. The lamp takes the first 20 characters, which keep the
    // six-character escape whole and leave 11 letters.
    for (const std::string& text :
         {"{\"version\": 1, \"" + hostile + "\": 1}", Bound("\"" + hostile + "\": 1"),
          Bound("\"note\": 1, \"channel\": 1, \"lamp\": \"" + hostile.substr(0, 20) + "\"")}) {
        const auto read = midi::ReadMidiMap(text);
        ASSERT_TRUE(std::holds_alternative<MapError>(read)) << text;
        const std::string& reason = std::get<MapError>(read).reason;
        // The raw escape byte must not come through, since a terminal showing the message would
        // act on it.
        EXPECT_EQ(reason.find('\x1b'), std::string::npos) << reason;
        // The same byte has to be visible as the four characters of a backslash, x, 1 and b, with
        // the text after it unchanged.
        EXPECT_NE(reason.find("\\x1b[2J"), std::string::npos) << reason;
        // The keys alone are over 1000 characters, so this bound holds only if the quoted text is
        // cut.
        EXPECT_LT(reason.size(), 250u) << reason;
    }
}

TEST(MidiMapFile, ARefusalIsDescribedByItsLineOrAsTheFile) {
    EXPECT_EQ(midi::Describe({7, "channel is a number from 1 to 16"}),
              "line 7: channel is a number from 1 to 16");
    EXPECT_EQ(midi::Describe({0, "longer than 65536 bytes: no map is"}),
              "the file: longer than 65536 bytes: no map is");
}

}  // namespace
