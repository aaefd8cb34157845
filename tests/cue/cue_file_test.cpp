// The cue list file: every step reads as the words vaz-ctl takes and sends
// the frame vaz-ctl sends for them, every way a hand edit can go wrong
// refuses the whole file with its line, and a file is read only when it is a
// plain file of a cue list's size.
#include "cue/cue_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cue/cue_folder.h"
#include "cue/cue_list_text.h"
#include "link/command_catalogue.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using cue::CueError;
using cue::CueList;
using cue::CueStep;
using Kind = CueStep::Kind;

// Both the step-by-step test and the folder test read this text, so its counts are fixed in both:
// four cues of 2, 2, 3 and 3 steps. The first three cues leave "follow" out and the fourth says
// false, so the default and the written form are both covered.
constexpr std::string_view kSundayService = R"({"version": 1, "name": "Sunday service",
 "cues": [
   {"name": "Walk-in", "steps": [{"scene": "walk-in"}, {"pgm": "bar"}]},
   {"name": "Welcome", "steps": [{"pvw": "2"}, {"auto": true}]},
   {"name": "Sermon", "steps": [{"scene": "sermon", "keep-air": true}, {"pvw": "3"}, {"cut": true}]},
   {"name": "Break", "follow": false, "steps": [{"ftb": "on"}, {"wait": 2000}, {"audio": "mix"}]}
 ]}
)";

// A refused text is recorded as a failure that does not end the test, and the caller gets an empty
// list. Callers that index into the result must therefore check its size first, or a refusal turns
// into a read past the end.
CueList Read(std::string_view text) {
    auto read = cue::ReadCueList(text);
    if (const auto* error = std::get_if<CueError>(&read)) {
        ADD_FAILURE() << cue::Describe(*error) << "\n" << text;
        return {};
    }
    // Taking the list from the moved variant moves it out instead of copying all its cues and
    // steps.
    return std::get<CueList>(std::move(read));
}

// A list of one cue whose steps are on lines 4 and on.
std::string WithSteps(std::string_view steps) {
    return "{\"version\": 1, \"name\": \"Show\",\n"
           "\"cues\": [\n"
           "{\"name\": \"One\", \"steps\": [\n" +
           std::string(steps) + "\n]}\n]}\n";
}

// Runs one step through the whole reader rather than some smaller entry, so a step is tested as it
// would stand in a file. The step is returned by value because the list it sits in ends with this
// call.
CueStep OneStep(std::string_view step) {
    const CueList list = Read(WithSteps(step));
    // A refused text comes back from Read as an empty list, so both sizes are tested before
    // anything is indexed; the second test is reached only when there is exactly one cue.
    if (list.cues.size() != 1 || list.cues[0].steps.size() != 1) {
        ADD_FAILURE() << "not one step: " << step;
        return {};
    }
    return list.cues[0].steps[0];
}

// count cues of one step each, one a line from line 2 on.
std::string WithCues(std::size_t count) {
    std::string text = "{\"version\": 1, \"name\": \"Show\", \"cues\": [\n";
    for (std::size_t i = 0; i < count; ++i) {
        // The comma and line break go before every cue but the first, since JSON allows no
        // trailing comma.
        text += std::string(i > 0 ? ",\n" : "") + "{\"name\": \"c\", \"steps\": [{\"cut\": true}]}";
    }
    return text + "\n]}";
}

std::string StepsOf(std::size_t count) {
    std::string steps;
    for (std::size_t i = 0; i < count; ++i)
        steps += std::string(i > 0 ? ", " : "") + "{\"f2\": true}";
    return steps;
}

std::string Named(std::string_view name) {
    return "{\"version\": 1,\n\"name\": \"" + std::string(name) +
           "\",\n\"cues\": [{\"name\": \"One\", \"steps\": [{\"cut\": true}]}]}";
}

// The tests compare the returned pointer itself, so a step must point at the very entry
// FindSetting gives for that key, not at an equal copy.
const scene::SceneSetting* Setting(const char* key) {
    return scene::FindSetting(key);
}

TEST(CueFile, TheSundayServiceReadsStepByStep) {
    const CueList list = Read(kSundayService);
    EXPECT_EQ(list.name, "Sunday service");
    // Fatal, because the loop below indexes the list by the expected cues and would run past the
    // end of a shorter one.
    ASSERT_EQ(list.cues.size(), 4u);
    const std::vector<std::pair<std::string, std::size_t>> cues = {
        {"Walk-in", 2}, {"Welcome", 2}, {"Sermon", 3}, {"Break", 3}};
    for (std::size_t i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(list.cues[i].name, cues[i].first);
        EXPECT_EQ(list.cues[i].steps.size(), cues[i].second) << cues[i].first;
        EXPECT_FALSE(list.cues[i].follow) << cues[i].first;
    }

    // One row for each step of the list, in file order across the cues. Fields that belong to one
    // kind of step, such as the scene's name or the wait's length, are checked after the loop
    // instead.
    struct Expected {
        Kind kind;
        std::string word;
        std::vector<std::string> arguments;
        // What the step would send. It is left empty for scene and wait steps, which have no
        // single operator frame of their own.
        devlink::OperatorRequest request;
        const scene::SceneSetting* setting;
        // The setting's value as the switcher's record codes it, or 0 where the step has no
        // setting. For "bar" it is 9, the same number the frame carries.
        std::uint16_t value;
        std::string shown;
    };
    using devlink::OperatorRequest;
    // Request and value can differ. FTB on has a frame without a value, and the 1 beside it is the
    // state wanted. AUDIO MIX has its own command code and no value in the frame, while its record
    // value is kAudioTypeMix. CUT and AUTO have no setting at all, so their pointer is null.
    const Expected expected[] = {
        {Kind::kScene, "scene", {"walk-in"}, {}, nullptr, 0, "scene walk-in"},
        {Kind::kKey, "pgm", {"bar"}, {devlink::CMD_PGM, 9}, Setting("pgm"), 9, "PGM BAR"},
        {Kind::kKey, "pvw", {"2"}, {devlink::CMD_PVW, 2}, Setting("pvw"), 2, "PVW 2"},
        {Kind::kKey, "auto", {}, {devlink::CMD_AUTO, std::nullopt}, nullptr, 0, "AUTO"},
        {Kind::kScene, "scene", {"sermon"}, {}, nullptr, 0, "scene sermon (keep air)"},
        {Kind::kKey, "pvw", {"3"}, {devlink::CMD_PVW, 3}, Setting("pvw"), 3, "PVW 3"},
        {Kind::kKey, "cut", {}, {devlink::CMD_CUT, std::nullopt}, nullptr, 0, "CUT"},
        {Kind::kState,
         "ftb",
         {"on"},
         {devlink::CMD_FTB, std::nullopt},
         Setting("ftb"),
         1,
         "FTB on"},
        {Kind::kWait, "wait", {"2000"}, {}, nullptr, 0, "wait 2000 ms"},
        {Kind::kKey,
         "audio",
         {"mix"},
         {devlink::CMD_AUDIO_MIX, std::nullopt},
         Setting("audio"),
         devlink::kAudioTypeMix,
         "AUDIO MIX"},
    };
    // Flattening the cues gives the steps the indexes used below: Walk-in has 0 and 1, Welcome 2
    // and 3, Sermon 4 to 6, Break 7 to 9.
    std::vector<CueStep> steps;
    for (const cue::Cue& one : list.cues)
        steps.insert(steps.end(), one.steps.begin(), one.steps.end());
    // Fatal, since the two sequences are walked side by side with one index.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CueStep& step = steps[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(want.shown);
        EXPECT_EQ(step.kind, want.kind);
        EXPECT_EQ(step.word, want.word);
        EXPECT_EQ(step.arguments, want.arguments);
        EXPECT_EQ(step.request, want.request);
        EXPECT_EQ(step.setting, want.setting);
        EXPECT_EQ(step.value, want.value);
        EXPECT_EQ(step.shown, want.shown);
    }
    // Steps 0 and 4 are the two scenes, one without options and one with keep-air, so a flag that
    // leaks from one step to another, or is always set, shows up here.
    EXPECT_EQ(steps[0].scene, "walk-in");
    EXPECT_FALSE(steps[0].keep_air);
    EXPECT_EQ(steps[4].scene, "sermon");
    EXPECT_TRUE(steps[4].keep_air);
    EXPECT_FALSE(steps[4].with_format);
    // Step 7 is FTB on and step 8 the wait. The wanted state and the length are held in fields of
    // their own besides the argument words.
    EXPECT_TRUE(steps[7].on);
    EXPECT_EQ(steps[8].wait_ms, 2000u);
}

// Each kind of step in each form the file may give it.
TEST(CueFile, EachKindOfStepReadsAsTheRecordCodesIt) {
    // A row gives the step as written and what the reader must make of it. Scene and wait rows,
    // and the F3 row, have no setting and so a value of 0.
    struct Form {
        std::string_view step;
        Kind kind;
        const char* setting;  // its key, or null
        std::uint16_t value;
        // The arguments after they are brought to one spelling, not as the file wrote them: the
        // number 9 becomes "bar", "BAR" becomes "bar", 0 becomes "off" and a border of true
        // becomes "enable".
        std::vector<std::string> arguments;
        std::string shown;
    };
    // Several spellings lead to one step, and the rows pin which. For {"volume": [1, 80]} the
    // channel picks the setting volume-1 and the level 80 is its value, while both stay in the
    // arguments; quoted digits do the same for channel 2. An option may come before its scene, and
    // an option given as false reads like one left out.
    const Form forms[] = {
        {R"({"pgm": 3})", Kind::kKey, "pgm", 3, {"3"}, "PGM 3"},
        {R"({"pgm": 9})", Kind::kKey, "pgm", 9, {"bar"}, "PGM BAR"},
        {R"({"pvw": "BAR"})", Kind::kKey, "pvw", 9, {"bar"}, "PVW BAR"},
        // The file's rate 2 is the record's 1.
        {R"({"rate": 2})", Kind::kKey, "rate", 1, {"2"}, "RATE 2"},
        {R"({"rate": "3"})", Kind::kKey, "rate", 2, {"3"}, "RATE 3"},
        {R"({"pip": "on"})", Kind::kKey, "pip", 1, {"on"}, "PIP ON"},
        {R"({"pip": 0})", Kind::kKey, "pip", 0, {"off"}, "PIP OFF"},
        {R"({"transition": "fade"})",
         Kind::kKey,
         "transition",
         devlink::kTransTypeFade,
         {"fade"},
         "FADE"},
        {R"({"wipe": "d"})", Kind::kKey, "wipe", 6, {"d"}, "WIPE D"},
        {R"({"audio": "afv"})", Kind::kKey, "audio", devlink::kAudioTypeAfv, {"afv"}, "AFV"},
        {R"({"volume": [1, 80]})", Kind::kKey, "volume-1", 80, {"1", "80"}, "VOLUME 1 80"},
        {R"({"volume": ["2", "0"]})", Kind::kKey, "volume-2", 0, {"2", "0"}, "VOLUME 2 0"},
        {R"({"f3": true})", Kind::kKey, nullptr, 0, {}, "F3"},
        {R"({"still": "off"})", Kind::kState, "still", 0, {"off"}, "STILL off"},
        {R"({"still": true})", Kind::kState, "still", 1, {"on"}, "STILL on"},
        {R"({"ftb": false})", Kind::kState, "ftb", 0, {"off"}, "FTB off"},
        {R"({"pip-size": "large"})", Kind::kSetting, "pip-size", 2, {"large"}, "PIP size large"},
        {R"({"pip-x": 1440})", Kind::kSetting, "pip-x", 1440, {"1440"}, "PIP x 1440"},
        {R"({"pip-border": true})",
         Kind::kSetting,
         "pip-border",
         1,
         {"enable"},
         "PIP border Enable"},
        {R"({"pip-color": "RED"})",
         Kind::kSetting,
         "pip-color",
         1,
         {"red"},
         "PIP border colour Red"},
        {R"({"audio-source-1": "in 2"})",
         Kind::kSetting,
         "audio-source-1",
         4,
         {"in 2"},
         "audio source 1 IN 2"},
        {R"({"format": "1080p50"})",
         Kind::kSetting,
         "format",
         0x0B,
         {"1080p50"},
         "output format 1080p50"},
        {R"({"with-format": true, "scene": "Big look_2"})",
         Kind::kScene,
         nullptr,
         0,
         {"Big look_2"},
         "scene Big look_2 (with format)"},
        {R"({"scene": "x", "keep-air": true, "with-format": true})",
         Kind::kScene,
         nullptr,
         0,
         {"x"},
         "scene x (keep air, with format)"},
        {R"({"scene": "x", "keep-air": false})", Kind::kScene, nullptr, 0, {"x"}, "scene x"},
        {R"({"wait": 0})", Kind::kWait, nullptr, 0, {"0"}, "wait 0 ms"},
        {R"({"wait": 600000})", Kind::kWait, nullptr, 0, {"600000"}, "wait 600000 ms"},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.step);
        const CueStep step = OneStep(form.step);
        EXPECT_EQ(step.kind, form.kind);
        // The null key is tested first so that it never reaches the lookup; for those rows the
        // step itself must have a null setting.
        EXPECT_EQ(step.setting, form.setting ? Setting(form.setting) : nullptr);
        EXPECT_EQ(step.value, form.value);
        EXPECT_EQ(step.arguments, form.arguments);
        EXPECT_EQ(step.shown, form.shown);
    }
    // The rows compare only the shown text of a scene's options, so the two flags that the text
    // stands for are checked here on their own.
    const CueStep scene = OneStep(R"({"scene": "x", "keep-air": true, "with-format": true})");
    EXPECT_TRUE(scene.keep_air);
    EXPECT_TRUE(scene.with_format);
    EXPECT_EQ(OneStep(R"({"wait": 600000})").wait_ms, 600000u);
}

// A step sends exactly the frame vaz-ctl and OSC send for the same words.
TEST(CueFile, EveryOperatorWordSendsWhatTheCommandTableSends) {
    // The expected request is built by OperatorRequestOf from the command's word and numbers, so
    // the step is held against the command table rather than against codes repeated in this test.
    struct Case {
        std::string_view step;
        devlink::OperatorRequest request;
    };
    using devlink::OperatorRequestOf;
    // The numbers are the ones the command takes, which need not be the record's codes: rate 1 is
    // asked for as 1, although the record counts rates one lower, as rate 2 being held as 1 shows.
    // Wipe letters become their codes, l as 0 and r as 4. A state step passes no value, whichever
    // state it wants.
    const Case cases[] = {
        {R"({"pgm": "bar"})", OperatorRequestOf("pgm", {9})},
        {R"({"pvw": 4})", OperatorRequestOf("pvw", {4})},
        {R"({"cut": true})", OperatorRequestOf("cut")},
        {R"({"auto": true})", OperatorRequestOf("auto")},
        {R"({"ftb": "on"})", OperatorRequestOf("ftb")},
        {R"({"still": "off"})", OperatorRequestOf("still")},
        {R"({"pip": "off"})", OperatorRequestOf("pip", {0})},
        {R"({"transition": "mix"})", OperatorRequestOf("transition", {devlink::CMD_TRANS_MIX})},
        {R"({"wipe": "l"})", OperatorRequestOf("wipe", {0})},
        {R"({"wipe": "r"})", OperatorRequestOf("wipe", {4})},
        {R"({"rate": 1})", OperatorRequestOf("rate", {1})},
        {R"({"audio": "mix"})", OperatorRequestOf("audio", {devlink::CMD_AUDIO_MIX})},
        {R"({"volume": [2, 55]})", OperatorRequestOf("volume", {2, 55})},
        {R"({"f2": true})", OperatorRequestOf("f2")},
        {R"({"f3": true})", OperatorRequestOf("f3")},
    };
    // Gathers the words the cases reached, so that the loop after them can find a command no case
    // covers.
    std::set<std::string> words;
    for (const Case& one : cases) {
        const CueStep step = OneStep(one.step);
        EXPECT_EQ(step.request, one.request) << one.step;
        words.insert(step.word);
    }
    // A command added to the table without a case above fails here, which keeps this test complete
    // as the table grows.
    for (const devlink::OperatorCommand& command : devlink::kOperatorCommands) {
        EXPECT_TRUE(words.contains(command.word)) << command.word << " has no case";
    }
}

TEST(CueFile, TheBoundsThemselvesAreTaken) {
    // The refusal cases use one more than these same limits, so together they fix where the bound
    // lies: kMaxCues is taken and kMaxCues + 1 is refused.
    EXPECT_EQ(Read(WithCues(cue::kMaxCues)).cues.size(), cue::kMaxCues);
    EXPECT_EQ(Read(WithSteps(StepsOf(cue::kMaxStepsPerCue))).cues.at(0).steps.size(),
              cue::kMaxStepsPerCue);
    // The limit counts bytes, not characters. An accented letter such as é takes two of the 64 in
    // UTF-8.
    const std::string longest(cue::kMaxCueNameBytes, 'n');
    EXPECT_EQ(Read(Named(longest)).name, longest);
    // Any text but controls: accents, and a bidirectional override, which is
    // shown escaped.
    EXPECT_EQ(Read(Named("Caf\xC3\xA9 \xE2\x80\xAE")).name, "Caf\xC3\xA9 \xE2\x80\xAE");
}

struct Refusal {
    std::string text;
    // Counted from 1. A 0 means the fault belongs to the file as a whole and no line is named.
    int line;
    // Matched as a part of the reason, so a case can leave out details such as the full list of
    // words a step takes.
    std::string reason;  // found in it
};

TEST(CueFile, AFaultRefusesTheWholeFileWithItsLine) {
    const Refusal cases[] = {
        // Keys: unknown at each level, or given twice.
        {"{\"version\": 1,\n\"name\": \"S\",\n\"colour\": \"red\",\n\"cues\": []}", 3,
         "unknown key \"colour\""},
        {WithSteps(
             "{\"cut\": true}]},\n{\"name\": \"Two\", \"notes\": \"x\", \"steps\": [{\"cut\": "
             "true}"),
         5, "cue 2: unknown key \"notes\""},
        {WithSteps(R"({"fade": true})"), 4, "unknown step \"fade\""},
        {WithSteps(R"({"volume-1": 80})"), 4, "unknown step \"volume-1\""},
        {WithSteps(R"({"set-ip": "10.0.0.7"})"), 4, "set-ip is not a cue step"},
        {"{\"version\": 1,\n\"name\": \"S\",\n\"name\": \"T\"}", 3, "\"name\" given twice"},
        {WithSteps("{\"pgm\": \"1\",\n\"pgm\": \"2\"}"), 5, "\"pgm\" given twice"},
        {WithSteps("{\"scene\": \"a\", \"keep-air\": true,\n\"keep-air\": true}"), 5,
         "\"keep-air\" given twice"},
        // The version.
        {"{\"name\": \"S\",\n\"cues\": [{\"name\": \"a\", \"steps\": [{\"cut\": true}]}]\n}", 3,
         "no version"},
        {"{\"version\": 2, \"name\": \"S\"}", 1, "version 2 is not one this program reads (1)"},
        {"{\"version\": \"1\"}", 1, "version is a number"},
        // A bad value of each kind of step.
        {WithSteps(R"({"pgm": "5"})"), 4, "pgm takes 1, 2, 3, 4 or bar (9)"},
        {WithSteps(R"({"pgm": -1})"), 4, "pgm takes 1, 2, 3, 4 or bar (9)"},
        {WithSteps(R"({"pvw": true})"), 4, "pvw takes 1, 2, 3, 4 or bar (9)"},
        {WithSteps(R"({"pgm": {"source": 1}})"), 4, "pgm takes 1, 2, 3, 4 or bar (9)"},
        {WithSteps(R"({"cut": false})"), 4, "cut takes true"},
        {WithSteps(R"({"auto": 1})"), 4, "auto takes true"},
        {WithSteps(R"({"rate": 4})"), 4, "rate takes 1, 2 or 3"},
        {WithSteps(R"({"rate": 2.0})"), 4, "rate takes 1, 2 or 3"},
        {WithSteps(R"({"transition": 1})"), 4, "transition takes mix or fade"},
        {WithSteps(R"({"wipe": "sideways"})"), 4, "wipe takes l, u, r or d"},
        {WithSteps(R"({"volume": [3, 80]})"), 4,
         "volume takes [CHANNEL, LEVEL]: 1 or 2, then 0-100"},
        {WithSteps(R"({"volume": [1, 101]})"), 4, "volume takes [CHANNEL, LEVEL]"},
        {WithSteps(R"({"volume": [1, "+80"]})"), 4, "volume takes [CHANNEL, LEVEL]"},
        {WithSteps(R"({"volume": [1]})"), 4, "volume takes [CHANNEL, LEVEL]"},
        {WithSteps(R"({"volume": [1, 80, 2]})"), 4, "volume takes [CHANNEL, LEVEL]"},
        {WithSteps(R"({"volume": [1, [80]]})"), 4, "volume takes [CHANNEL, LEVEL]"},
        {WithSteps(R"({"volume": 80})"), 4, "volume takes [CHANNEL, LEVEL]"},
        {WithSteps(R"({"ftb": "maybe"})"), 4, "ftb takes the state wanted: on or off"},
        {WithSteps(R"({"still": 1})"), 4, "still takes the state wanted: on or off"},
        {WithSteps(R"({"pip-size": "huge"})"), 4, "pip-size takes small, medium or large"},
        {WithSteps(R"({"pip-x": 1441})"), 4, "pip-x takes a number from 0 to 1440"},
        {WithSteps(R"({"format": ["1080p50"]})"), 4, "format takes 1080p60, 1080p50"},
        {WithSteps(R"({"scene": 5})"), 4, "scene takes the name of a scene"},
        {WithSteps(R"({"scene": "../etc/passwd"})"), 4, "scene takes the name of a scene"},
        {WithSteps(R"({"scene": "shows/sermon"})"), 4, "scene takes the name of a scene"},
        {WithSteps(R"({"scene": "C:sermon"})"), 4, "scene takes the name of a scene"},
        {WithSteps(R"({"wait": 600001})"), 4,
         "wait takes a number of milliseconds from 0 to 600000"},
        {WithSteps(R"({"wait": -1})"), 4, "wait takes a number of milliseconds"},
        {WithSteps(R"({"wait": "2000"})"), 4, "wait takes a number of milliseconds"},
        {WithSteps(R"({"wait": 18446744073709551615})"), 4, "wait takes a number of milliseconds"},
        // A step's shape: one key, a scene's options with a scene only.
        {WithSteps("{\"pvw\": \"2\",\n\"auto\": true}"), 5,
         "a step has one key: pvw and auto are two steps"},
        {WithSteps("{\"cut\": true}, {}"), 4, "cue 1: a step has one key"},
        {WithSteps("{\"pgm\": \"2\",\n\"keep-air\": true}"), 5, "keep-air goes only with a scene"},
        {WithSteps("{\"with-format\": true,\n\"cut\": true}"), 4,
         "with-format goes only with a scene"},
        {WithSteps("{\"keep-air\": true}"), 4, "keep-air goes only with a scene"},
        {WithSteps(R"({"scene": "a", "keep-air": "yes"})"), 4, "keep-air is true or false"},
        {WithSteps("1"), 4, "a step is an object of one key"},
        // Cues and the list.
        {"{\"version\": 1, \"name\": \"S\",\n\"cues\": []}", 2, "no cues"},
        {"{\"version\": 1,\n\"name\": \"S\"\n}", 3, "no cues"},
        {"{\"version\": 1, \"name\": \"S\", \"cues\": [\n5]}", 2, "a cue is an object"},
        {"{\"version\": 1, \"name\": \"S\", \"cues\": {}}", 1, "cues is a list of cues"},
        {"{\"version\": 1, \"name\": \"S\", \"cues\": [\n{\"name\": \"a\",\n\"steps\": []}]}", 3,
         "cue 1 has no steps"},
        {"{\"version\": 1, \"name\": \"S\", \"cues\": [\n{\"name\": \"a\"}]}", 2,
         "cue 1 has no steps"},
        {"{\"version\": 1, \"name\": \"S\", \"cues\": [\n{\"steps\": [{\"cut\": true}]}]}", 2,
         "cue 1 has no name"},
        {"{\"version\": 1,\n\"cues\": [{\"name\": \"a\", \"steps\": [{\"cut\": true}]}]\n}", 3,
         "no name"},
        {"{\"version\": 1, \"name\": \"S\", \"cues\": [\n{\"name\": \"a\", \"follow\": \"yes\", "
         "\"steps\": [{\"cut\": true}]}]}",
         2, "follow is true or false"},
        {WithCues(cue::kMaxCues + 1), int(cue::kMaxCues) + 2, "more than 200 cues"},
        {WithSteps(StepsOf(cue::kMaxStepsPerCue + 1)), 4, "cue 1: more than 50 steps"},
        // Names: 1 to 64 bytes of text, no controls.
        {Named(""), 2, "name is a text of 1 to 64 bytes"},
        {Named(std::string(cue::kMaxCueNameBytes + 1, 'n')), 2, "name is a text of 1 to 64 bytes"},
        {Named("Walk\\u0007in"), 2, "name holds a control character"},
        {Named("Walk\\u007fin"), 2, "name holds a control character"},
        {Named("Walk\\u0085in"), 2, "name holds a control character"},
        {Named("Walk\xC2\x9Bin"), 2, "name holds a control character"},
        {Named("Walk\\u0000in"), 2, "name holds a control character"},
        {Named("Walk\xC3in"), 2, "ill-formed UTF-8"},
        {Named("Walk\\ud800in"), 2, "surrogate"},
        {"{\"version\": 1, \"name\": 5}", 1, "name is a text of 1 to 64 bytes"},
        {WithSteps("{\"cut\": true}]},\n{\"name\": [\"Two\"], \"steps\": [{\"cut\": true}"), 5,
         "name is a text"},
        // Not a cue list at all.
        {"[1]", 1, "a cue list is one object"},
        {"\"cues\"", 1, "a cue list is one object"},
        {"{\"version\": 1,\n\"name\": \"S\",\n}", 3, "not JSON"},
        {"", 1, "not JSON"},
        {std::string("{\"version\": 1}\n\0{", 17), 2, "a NUL byte"},
        {"{\"version\": 1, \"name\": \"" + std::string(cue::kMaxCueFileBytes, 'n') + "\"}", 0,
         "longer than 262144 bytes"},
    };
    for (const Refusal& refusal : cases) {
        // Cut short because the last case is longer than 262144 bytes and would flood the output
        // of a failure.
        SCOPED_TRACE(refusal.text.substr(0, 300));
        const auto read = cue::ReadCueList(refusal.text);
        // Fatal, because taking the error out of a variant that holds a list would throw.
        ASSERT_TRUE(std::holds_alternative<CueError>(read));
        const CueError& error = std::get<CueError>(read);
        EXPECT_EQ(error.line, refusal.line) << error.reason;
        EXPECT_NE(error.reason.find(refusal.reason), std::string::npos) << error.reason;
    }
}

TEST(CueFile, ReceivedTextInARefusalIsShownEscapedAndShort) {
    // The doubled backslash leaves a JSON escape in the text, so the reader itself decodes it to
    // the escape byte 0x1B. The thousand letters after it test the shortening.
    const std::string key = "\\u001b[2J" + std::string(1000, 'k');
    // The same key is unknown at each of the three levels, the list, a step and a cue, as each
    // level makes its own message and could forget to escape or cut the key.
    for (const std::string& text :
         {"{\"version\": 1, \"" + key + "\": 1}", WithSteps("{\"" + key + "\": 1}"),
          "{\"version\": 1, \"name\": \"S\", \"cues\": [{\"" + key + "\": 1}]}"}) {
        const auto read = cue::ReadCueList(text);
        ASSERT_TRUE(std::holds_alternative<CueError>(read)) << text;
        const std::string& reason = std::get<CueError>(read).reason;
        // The raw byte must be gone and its visible form present: the first check alone would also
        // pass if the key were left out of the message.
        EXPECT_EQ(reason.find('\x1b'), std::string::npos) << reason;
        EXPECT_NE(reason.find("\\x1b[2J"), std::string::npos) << reason;
        // The key has more than a thousand characters, so a reason under 100 bytes proves that it
        // was cut.
        EXPECT_LT(reason.size(), 100u) << reason;
    }
}

TEST(CueFile, ARefusalIsDescribedByItsLineOrAsTheFile) {
    EXPECT_EQ(cue::Describe({7, "pgm takes 1, 2, 3, 4 or bar (9)"}),
              "line 7: pgm takes 1, 2, 3, 4 or bar (9)");
    EXPECT_EQ(cue::Describe({0, "is a symbolic link"}), "the file: is a symbolic link");
}

TEST(CueListText, TheListIsShownCueByCueWithItsNamesMadeSafe) {
    CueList list = Read(R"({"version": 1, "name": "Sunday",
      "cues": [
        {"name": "Walk-in", "steps": [{"scene": "walk-in", "keep-air": true}, {"pgm": 9}]},
        {"name": "Bre\u202eak", "follow": true, "steps": [{"ftb": "on"}, {"wait": 2000}]}
      ]})");
    ASSERT_EQ(list.cues.size(), 2u);
    EXPECT_TRUE(list.cues[1].follow);
    // A list made by other hands than the file's reader may hold controls too.
    list.name += " \x1b[2J";
    const std::vector<std::string> expected = {
        "Sunday \\x1b[2J",
        "1 Walk-in",
        "    1 scene walk-in (keep air)",
        "    2 PGM BAR",
        "2 Bre\\u202eak (follows)",
        "    1 FTB on",
        "    2 wait 2000 ms",
    };
    EXPECT_EQ(cue::ShownCueList(list), expected);
}

// Gives each test a folder of its own. GoogleTest makes a new fixture object for each test, so no
// file is left over from one test to the next.
class CueFolderTest : public testing::Test {
  protected:
    // Cleaning up in the destructor means the folder goes even when a fatal check returns from the
    // test early.
    ~CueFolderTest() override { fs::remove_all(folder_); }

    // Binary mode keeps the bytes as given, with no line ends translated, so sizes and line
    // numbers hold on Windows too. The stream is a temporary and closes at the end of the
    // statement, so the file is complete before it is loaded. An existing file is replaced.
    void Put(const fs::path& file, std::string_view text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // The random number keeps test processes running at the same time out of each other's folders.
    // It also gives the folder a name unlikely to occur in a message by chance, which the check on
    // leaked paths uses.
    fs::path folder_ = [] {
        const fs::path folder =
            fs::temp_directory_path() / ("vaz-cues-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        return folder;
    }();
};

TEST_F(CueFolderTest, APlainFileIsReadStrictly) {
    const fs::path file = cue::CuePath(folder_, "sunday");
    EXPECT_EQ(file, folder_ / "sunday.json");
    Put(file, kSundayService);
    const auto loaded = cue::LoadCueList(file);
    // GoogleTest evaluates the streamed text only when the check has failed, so the error is taken
    // out only when the variant does not hold a list.
    ASSERT_TRUE(std::holds_alternative<CueList>(loaded))
        << cue::Describe(std::get<CueError>(loaded));
    EXPECT_EQ(std::get<CueList>(loaded).cues.size(), 4u);

    Put(file, "{\"version\": 1,\n\"name\": \"S\",\n\"cues\": [{\"pgm\": 2}]}");
    const auto refused = cue::LoadCueList(file);
    ASSERT_TRUE(std::holds_alternative<CueError>(refused));
    EXPECT_EQ(std::get<CueError>(refused).line, 3);
}

TEST_F(CueFolderTest, ALinkAFolderAndALongFileAreRefusedWithoutThePath) {
    // The target is a list that loads well, so when the link to it is refused the reason can only
    // be the link.
    const fs::path target = folder_ / "sunday.json";
    Put(target, kSundayService);
    const fs::path long_file = folder_ / "long.json";
    // One byte past the limit. The content is not JSON either, so the expected reason also shows
    // that the length is tested before the text is parsed.
    Put(long_file, std::string(cue::kMaxCueFileBytes + 1, '{'));
    fs::create_directories(folder_ / "folder.json");

    std::vector<std::pair<fs::path, std::string>> cases = {
        {long_file, "longer than 262144 bytes"},
        {folder_ / "folder.json", "is not a plain file"},
        {folder_ / "missing.json", "cannot be read"},
    };
    // With an error code the call reports failure instead of throwing, so a system that refuses
    // links still runs the other cases.
    std::error_code link_error;
    fs::create_symlink(target, folder_ / "link.json", link_error);
    // Windows makes links only with a privilege.
    if (!link_error) cases.push_back({folder_ / "link.json", "is a symbolic link"});
    for (const auto& [file, reason] : cases) {
        const auto loaded = cue::LoadCueList(file);
        ASSERT_TRUE(std::holds_alternative<CueError>(loaded)) << file;
        const CueError& error = std::get<CueError>(loaded);
        // None of these faults has a place in the text, so the line stays 0.
        EXPECT_EQ(error.line, 0) << file;
        EXPECT_NE(error.reason.find(reason), std::string::npos) << error.reason;
        // The folder's random name stands in for the whole path: if the reason held the path, this
        // name would be in it.
        EXPECT_EQ(error.reason.find(folder_.filename().string()), std::string::npos)
            << error.reason;
    }
    // Skipped last, after the other cases have been checked, so the report says the link case did
    // not run without hiding the rest.
    if (link_error) GTEST_SKIP() << "no symbolic links here: " << link_error.message();
}

TEST(CueNames, TheCuesFolderIsInTheDataFolderAndNamesAreNeverPaths) {
    EXPECT_EQ(cue::CuesFolder(fs::path("data")), fs::path("data") / "cues");
    // Spaces, underscores and hyphens are fine inside a name; the refused names below include one
    // that starts with a space.
    for (const char* name : {"sunday", "Sunday service_2", "a-b"}) {
        EXPECT_TRUE(cue::IsPlainCueName(name)) << name;
    }
    // Wrapped as strings so that the empty name and the one of 65 letters can stand in the same
    // list as the literals. The others would lead out of the cues folder or into another one, with
    // either kind of slash, a drive letter or dots.
    for (const std::string& name :
         {std::string(), std::string("../sunday"), std::string("a/b"), std::string("a\\b"),
          std::string("C:x"), std::string(" x"), std::string(".."), std::string(65, 'x')}) {
        EXPECT_FALSE(cue::IsPlainCueName(name)) << name;
    }
}

}  // namespace
