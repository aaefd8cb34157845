/*
 * Builds one Binding from the keys and values of a map file, and words the reason when one is
 * refused. A BindingDraft carries the state between calls: TakeKey notes a key and its line and
 * refuses a second message or request, TakeValue or TakeList fills in what the key was given, and
 * FinishBinding checks the parts against each other and returns the Binding or the fault. Those
 * checks wait for the end because nothing here fixes the order of the keys. Requests and lamps are
 * both read against the command table, which also supplies the words of the reasons.
 */
#include "midi_map_binding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "link/terminal_text.h"
#include "link/value_codes.h"
#include "scene/file_lines.h"

namespace midi {
namespace {

using scene::ShownKey;

using Kind = FileValue::Kind;
using Control = ControlAddress::Control;

// "transition fade", "volume 2": far less than this.
constexpr std::size_t kMaxLampBytes = 32;
// Where a knob's or fader's value goes: "volume": [1, "value"].
constexpr std::string_view kValueWord = "value";
constexpr devlink::CodedValue kStates[] = {{"on", 1}, {"off", 0}};

// What a key is for: the one sorting that TakeKey, TakeValue and WhatKeyTakes all switch on, so a
// new key needs a place in each of them.
enum class Role { kMessage, kChannel, kRequest, kLamp, kLampValue, kUnknown };

struct MessageKey {
    std::string_view key;
    Control control;
};
constexpr std::array<MessageKey, 4> kMessageKeys = {{{"note", Control::kNote},
                                                     {"cc", Control::kControlChange},
                                                     {"program", Control::kProgramChange},
                                                     {"pitch-bend", Control::kPitchBend}}};

const MessageKey* FindMessageKey(std::string_view key) {
    const auto found = std::find_if(kMessageKeys.begin(), kMessageKeys.end(),
                                    [key](const MessageKey& m) { return m.key == key; });
    return found == kMessageKeys.end() ? nullptr : &*found;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The byte reaches tolower as an unsigned char because a negative value there is undefined
    // behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "a, b or c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The last of two or more items is joined by "or", those between by a comma: of three
        // items, i = 1 gets the comma and i = 2 the "or". A lone item gets neither.
        if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
        text += items[i];
    }
    return text;
}

// FTB and STILL: a request names the key or the state wanted.
bool IsToggle(const devlink::OperatorCommand& command) {
    if (command.argument_count != 0) return false;
    // A command with no effect listed is not a toggle; with no arguments either, it is a plain key
    // whose only value is true.
    const devlink::CommandEffect* effect = devlink::FindEffect(command.code);
    return effect != nullptr && effect->kind == devlink::EffectKind::kToggles;
}

Role RoleOf(std::string_view key) {
    if (FindMessageKey(key) != nullptr) return Role::kMessage;
    if (key == "channel") return Role::kChannel;
    if (key == "lamp") return Role::kLamp;
    if (key == "off" || key == "on" || key == "blink") return Role::kLampValue;
    // Apart from cue, a key is a request only when the command table has it. RequestOf and
    // RequestTakes rely on this: they handle cue first and then dereference the lookup without a
    // null test.
    if (key == "cue" || devlink::FindOperatorCommand(key) != nullptr) return Role::kRequest;
    return Role::kUnknown;
}

// A knob's or fader's value stands only for a plain number counted from 0:
// the volume's level.
bool TakesValue(const devlink::OperatorArgument& argument) {
    // The value is scaled from 0 up to the argument's high, so an argument that starts at 1 or is
    // picked from words has no place for it.
    return argument.words.empty() && argument.low == 0;
}

// PIP's lamp is lit while it is on: "pip" is "pip on".
bool TakesOn(const devlink::OperatorArgument& argument) {
    return !argument.words.empty() && devlink::CodeOf(argument.words, "on").has_value();
}

std::optional<std::uint32_t> ArgumentOf(const devlink::OperatorArgument& argument,
                                        const FileValue& value) {
    // Text and whole numbers are left to ArgumentValue, whose empty result refuses them; a value
    // of another kind, such as true, is refused here.
    if (value.kind == Kind::kText) return devlink::ArgumentValue(argument, value.text);
    if (value.kind == Kind::kInteger) return devlink::ArgumentValue(argument, value.integer);
    return std::nullopt;
}

// The argument as the command table writes it: "bar", "mix", "l", "2".
std::string ArgumentText(const devlink::OperatorArgument& argument, std::uint32_t value) {
    // A code with no word in the table falls through to its digits. In a table like
    // kWipeDirections code 0 is found as "L" and written "l", while a level of 80 has no words and
    // becomes "80".
    if (!argument.words.empty()) {
        if (const auto word = devlink::TextOf(argument.words, static_cast<std::uint8_t>(value))) {
            return Lower(*word);
        }
    }
    return std::to_string(value);
}

std::string Expected(const devlink::OperatorArgument& argument) {
    std::string expected = argument.expected;
    if (TakesValue(argument)) expected += " or \"value\"";
    return expected;
}

// The cases follow the branches of RequestOf, and of TakeList for several arguments, so a change
// to what those accept needs the same change here. The key must be cue or a word of the command
// table.
std::string RequestTakes(std::string_view key) {
    if (key == "cue") return "cue takes go, skip or stop";
    const devlink::OperatorCommand& command = *devlink::FindOperatorCommand(key);
    const std::string word = command.word;
    if (IsToggle(command)) return word + " takes true (the key) or the state wanted: on or off";
    if (command.argument_count == 0) return word + " takes true";
    if (command.argument_count == 1) return word + " takes " + Expected(command.arguments[0]);
    std::string names, expected;
    for (std::uint8_t i = 0; i < command.argument_count; ++i) {
        names += (i > 0 ? ", " : "") + std::string(command.arguments[i].name);
        expected += (i > 0 ? ", then " : "") + Expected(command.arguments[i]);
    }
    return word + " takes [" + names + "]: " + expected;
}

// One argument, a value it takes or a knob's "value", added to the request.
bool AddArgument(const devlink::OperatorArgument& argument, const FileValue& value,
                 BoundRequest& request) {
    if (value.kind == Kind::kText && value.text == kValueWord && TakesValue(argument)) {
        // The index is taken before the word is added. For "volume": [1, "value"] the list already
        // holds "1", so value_at is 1, the place where the word then goes and where the scaled
        // value belongs.
        request.value_at = request.arguments.size();
        request.value_high = argument.high;
        request.arguments.emplace_back(kValueWord);
        return true;
    }
    const auto argument_value = ArgumentOf(argument, value);
    if (!argument_value) return false;
    // The text is made from the value, not copied from the file, so a value has one spelling in
    // the request however the file gave it.
    request.arguments.push_back(ArgumentText(argument, *argument_value));
    return true;
}

std::optional<BoundRequest> RequestOf(std::string_view key, const FileValue& value) {
    if (key == "cue") {
        if (value.kind != Kind::kText ||
            (value.text != "go" && value.text != "skip" && value.text != "stop")) {
            return std::nullopt;
        }
        return BoundRequest{"cue/" + value.text, {}, std::nullopt, 0};
    }
    const devlink::OperatorCommand& command = *devlink::FindOperatorCommand(key);
    BoundRequest request{command.word, {}, std::nullopt, 0};
    // Only true counts as a press: "cut": false is refused, not taken as a binding without a
    // request.
    const bool pressed = value.kind == Kind::kBoolean && value.boolean;
    if (IsToggle(command)) {
        // For a toggle, true means the key itself, with no argument, and is not the same as "on":
        // the key turns over whatever state there is, while the words below ask for one state.
        if (pressed) return request;
        if (value.kind != Kind::kText) return std::nullopt;
        // The state wanted as the intake takes it from the web's words: ftb 1.
        const auto state = devlink::CodeOf(kStates, value.text);
        if (!state) return std::nullopt;
        request.arguments = {std::to_string(*state)};
        return request;
    }
    if (command.argument_count == 0) {
        if (!pressed) return std::nullopt;
        return request;
    }
    // A command of two arguments is refused here whatever its single value is, because its
    // arguments come as a list through TakeList.
    if (command.argument_count != 1 || !AddArgument(command.arguments[0], value, request)) {
        return std::nullopt;
    }
    return request;
}

// What a lamp of this command shows, as a lamp's words name it: "pgm
// SOURCE", "ftb", "volume CHANNEL"; nothing for a key whose effect the record
// does not show (CUT, AUTO, F2, F3).
std::optional<std::string> LampShape(const devlink::OperatorCommand& command) {
    const std::string word = command.word;
    if (command.argument_count == 0) {
        if (IsToggle(command)) return word;
        return std::nullopt;
    }
    // With two arguments the second is the level the lamp shows, so only the first is part of the
    // lamp's name.
    if (command.argument_count == 2) {
        if (TakesValue(command.arguments[1])) return word + " " + command.arguments[0].name;
        return std::nullopt;
    }
    const devlink::OperatorArgument& argument = command.arguments[0];
    // An effect is found by a request's code, so a request is built just to learn that code. The
    // sample must be a value the argument takes: its first word's code, or its low end when it has
    // no words.
    const std::uint32_t sample = argument.words.empty() ? argument.low : argument.words[0].code;
    const std::uint32_t values[] = {sample};
    const devlink::CommandEffect* effect =
        devlink::FindEffect(devlink::BuildOperatorRequest(command, values).code);
    if (effect == nullptr || effect->kind != devlink::EffectKind::kSetsValue) return std::nullopt;
    // LampOf reads the bare word as "on", so the argument's name is left out of the shape.
    if (TakesOn(argument)) return word;
    return word + " " + argument.name;
}

std::string LampsTaken() {
    std::vector<std::string> shapes;
    // Gathered from the command table at each call, so a lamp that a new command brings appears in
    // the reasons with no list to keep here.
    for (const devlink::OperatorCommand& command : devlink::kOperatorCommands) {
        if (const auto shape = LampShape(command)) shapes.push_back(*shape);
    }
    return "a lamp is " + Listed(shapes);
}

std::string LampTakes(const devlink::OperatorCommand& command,
                      const devlink::OperatorArgument& argument) {
    return "the " + std::string(command.word) + " lamp takes " + argument.name + ": " +
           argument.expected;
}

// Gives the first field of the request's effect. The request must have an effect with at least one
// field; neither is tested here.
devlink::RecordField FieldOf(const devlink::OperatorRequest& request) {
    return devlink::FieldsOf(*devlink::FindEffect(request.code))[0];
}

// A lamp's words, one space between each; nothing for another shape.
std::vector<std::string_view> LampWordsOf(std::string_view text) {
    if (text.size() > kMaxLampBytes) return {};
    std::vector<std::string_view> words;
    // The bound includes the size so that a trailing space is caught: "pgm " comes round with at =
    // 4, where the missing space is also put at 4, and the text is refused. "pgm 3" gives words at
    // 0 and 4, then at is 6 and the loop ends. Leading and double spaces, and an empty text, meet
    // the same test.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        if (space == at) return {};
        words.push_back(text.substr(at, space - at));
        at = space + 1;
    }
    return words;
}

// Returns the rule, or as a string the reason there is none. The values for off, on and blink stay
// at LampRule's defaults here; FinishBinding lays the file's own over them, since those keys may
// come before or after the lamp.
std::variant<LampRule, std::string> LampOf(std::string_view text) {
    const std::vector<std::string_view> words = LampWordsOf(text);
    // The empty list is ruled out before words[0] is read; it also stands for a text that
    // LampWordsOf refused.
    const devlink::OperatorCommand* command =
        words.empty() || words.size() > 2 ? nullptr : devlink::FindOperatorCommand(words[0]);
    if (command == nullptr) return "unknown lamp \"" + ShownKey(text) + "\": " + LampsTaken();
    if (!LampShape(*command)) {
        return std::string(command->word) + " lights no lamp: " + LampsTaken();
    }
    LampRule lamp;
    if (command->argument_count == 0) {
        if (words.size() != 1) return std::string(command->word) + " is a lamp of no value";
        lamp.shows = LampRule::Shows::kState;
        lamp.request = devlink::BuildOperatorRequest(*command, {});
        lamp.field = FieldOf(lamp.request);
        return lamp;
    }
    const devlink::OperatorArgument& argument = command->arguments[0];
    std::optional<std::uint32_t> value;
    if (words.size() == 2) value = devlink::ArgumentValue(argument, words[1]);
    // Only a command of one argument may leave its word out. A bare "volume" keeps value empty and
    // gets the reason that tells what the lamp takes.
    if (words.size() == 1 && command->argument_count == 1 && TakesOn(argument)) {
        value = devlink::ArgumentValue(argument, "on");
    }
    if (!value) return LampTakes(*command, argument);
    if (command->argument_count == 2) {
        // A level: the channel's, whatever the level sent.
        const std::uint32_t values[] = {*value, 0};
        lamp.shows = LampRule::Shows::kLevel;
        lamp.request = devlink::BuildOperatorRequest(*command, values);
        lamp.field = FieldOf(lamp.request);
        return lamp;
    }
    const std::uint32_t values[] = {*value};
    // field stays null for a setting: its look comes from applying request to the record, so
    // nothing may read field without checking shows.
    lamp.shows = LampRule::Shows::kSetting;
    lamp.request = devlink::BuildOperatorRequest(*command, values);
    return lamp;
}

std::optional<std::string> MessageValue(BindingDraft& draft, const MessageKey& key,
                                        const FileValue& value) {
    draft.address.control = key.control;
    if (key.control == Control::kPitchBend) {
        if (value.kind != Kind::kBoolean || !value.boolean) {
            return "pitch-bend is true: the channel's pitch bend";
        }
        // Has to be the number AddressOf gives a pitch bend, because addresses are compared with
        // their numbers and Find would miss the binding otherwise.
        draft.address.number = 0;
        return std::nullopt;
    }
    // The range is tested on the full integer, ahead of the cast to a byte, which would turn 300
    // into 44.
    if (value.kind != Kind::kInteger || value.integer < 0 || value.integer > kMaxDataValue) {
        return std::string(key.key) + " is a number from 0 to " + std::to_string(kMaxDataValue);
    }
    draft.address.number = static_cast<std::uint8_t>(value.integer);
    return std::nullopt;
}

std::optional<std::string> ChannelValue(BindingDraft& draft, const FileValue& value) {
    if (value.kind != Kind::kInteger || value.integer < 1 || value.integer > kChannels) {
        return "channel is a number from 1 to " + std::to_string(kChannels);
    }
    draft.address.channel = static_cast<std::uint8_t>(value.integer);
    // A channel of 1 is also what an address starts with, so the number cannot tell whether the
    // file gave one; FinishBinding goes by this flag.
    draft.channel_given = true;
    return std::nullopt;
}

std::optional<std::string> LampValue(BindingDraft& draft, std::string_view key,
                                     const FileValue& value) {
    if (value.kind != Kind::kInteger || value.integer < 0 || value.integer > kMaxDataValue) {
        return std::string(key) + " is a number from 0 to " + std::to_string(kMaxDataValue);
    }
    // The conditional below picks the member to assign. Whatever is neither "off" nor "on" lands
    // in blink, so the key must be one that RoleOf calls a lamp value.
    const auto byte = static_cast<std::uint8_t>(value.integer);
    (key == "off" ? draft.off : key == "on" ? draft.on : draft.blink) = byte;
    return std::nullopt;
}

std::optional<std::string> LampWords(BindingDraft& draft, const FileValue& value) {
    if (value.kind != Kind::kText) return WhatKeyTakes("lamp");
    auto lamp = LampOf(value.text);
    if (auto* reason = std::get_if<std::string>(&lamp)) return std::move(*reason);
    draft.lamp = std::get<LampRule>(lamp);
    return std::nullopt;
}

// STILL is a toggle and thus a state lamp as well, so the kind alone does not tell the two apart
// and the request is compared too.
bool IsFtb(const LampRule& lamp) {
    return lamp.shows == LampRule::Shows::kState &&
           lamp.request == devlink::OperatorRequestOf("ftb");
}

BindingFault Fault(int line, std::string reason) {
    return {line, std::move(reason)};
}

// The two rules do not mirror each other: "value" needs a cc or a pitch-bend, but only a
// pitch-bend needs "value". A cc may make a request with fixed arguments, as a note or a program
// change does.
std::optional<BindingFault> RequestFault(const BindingDraft& draft) {
    if (!draft.request) return std::nullopt;
    const Control control = draft.address.control;
    const bool knob = control == Control::kControlChange || control == Control::kPitchBend;
    if (draft.request->value_at && !knob) {
        return Fault(draft.request_line,
                     "\"value\" is a knob's or a fader's: it goes with a cc or a pitch-bend");
    }
    if (control == Control::kPitchBend && !draft.request->value_at) {
        return Fault(draft.request_line, "a pitch-bend is a fader: its request takes \"value\"");
    }
    return std::nullopt;
}

std::optional<BindingFault> LampFault(const BindingDraft& draft) {
    if (!draft.lamp) {
        // Without a lamp the only possible fault is an off, on or blink left on its own, reported
        // at the first of them.
        if (draft.lamp_value_key.empty()) return std::nullopt;
        return Fault(draft.lamp_value_line, draft.lamp_value_key + " goes only with a lamp");
    }
    const Control control = draft.address.control;
    const bool level = draft.lamp->shows == LampRule::Shows::kLevel;
    if (control == Control::kProgramChange) {
        return Fault(draft.lamp_line, "a program change lights no lamp");
    }
    if (level && control == Control::kNote) {
        return Fault(draft.lamp_line, "a level is shown by a cc or a pitch-bend, not a note");
    }
    if (!level && control == Control::kPitchBend) {
        return Fault(draft.lamp_line, "a pitch-bend shows a level: its lamp is volume CHANNEL");
    }
    // A level's value is worked out from the record alone when the lamps are sent, so these keys
    // would change nothing.
    if (level && !draft.lamp_value_key.empty()) {
        return Fault(draft.lamp_value_line, "a volume lamp shows the level: no off, on or blink");
    }
    // When lamps are sent, any state lamp with a blink value prefers it to on, so it is this test
    // that keeps STILL from blinking.
    if (draft.blink && !IsFtb(*draft.lamp)) {
        return Fault(draft.blink_line, "only the ftb lamp blinks (while black)");
    }
    return std::nullopt;
}

}  // namespace

// Returns nothing when the key is taken, else the reason. The line is noted here because TakeValue
// and TakeList are given none, and the faults found by FinishBinding need it.
std::optional<std::string> TakeKey(BindingDraft& draft, std::string_view key, int line) {
    switch (RoleOf(key)) {
        case Role::kMessage:
            if (!draft.message_key.empty()) {
                return "a binding answers one message: " + draft.message_key + " and " +
                       std::string(key) + " are two";
            }
            draft.message_key = key;
            draft.message_line = line;
            return std::nullopt;
        case Role::kRequest:
            if (!draft.request_key.empty()) {
                return "a binding makes one request: " + draft.request_key + " and " +
                       std::string(key) + " are two";
            }
            draft.request_key = key;
            draft.request_line = line;
            return std::nullopt;
        case Role::kLamp:
            draft.lamp_line = line;
            return std::nullopt;
        case Role::kLampValue:
            // The first of off, on and blink speaks for all three in the faults. blink also keeps
            // a line of its own, for the fault that concerns it alone.
            if (draft.lamp_value_key.empty()) {
                draft.lamp_value_key = key;
                draft.lamp_value_line = line;
            }
            if (key == "blink") draft.blink_line = line;
            return std::nullopt;
        case Role::kChannel:
            return std::nullopt;
        case Role::kUnknown:
            break;
    }
    return "unknown key \"" + ShownKey(key) + "\"";
}

// Tells a reader of the file whether a key's value is a list for TakeList or a single value for
// TakeValue. A key the command table does not have gives false.
bool TakesList(std::string_view key) {
    const devlink::OperatorCommand* command = devlink::FindOperatorCommand(key);
    return command != nullptr && command->argument_count == 2;
}

std::optional<std::string> TakeValue(BindingDraft& draft, std::string_view key,
                                     const FileValue& value) {
    // Message keys are dealt with ahead of the switch because MessageValue needs the row of the
    // table and not just the role.
    if (const MessageKey* message = FindMessageKey(key))
        return MessageValue(draft, *message, value);
    switch (RoleOf(key)) {
        case Role::kChannel:
            return ChannelValue(draft, value);
        case Role::kLamp:
            return LampWords(draft, value);
        case Role::kLampValue:
            return LampValue(draft, key, value);
        case Role::kRequest:
            draft.request = RequestOf(key, value);
            if (!draft.request) return RequestTakes(key);
            return std::nullopt;
        default:
            return WhatKeyTakes(key);
    }
}

std::optional<std::string> TakeList(BindingDraft& draft, std::string_view key,
                                    std::span<const FileValue> items) {
    const devlink::OperatorCommand* command = devlink::FindOperatorCommand(key);
    // TakesList goes first because it is what shows that command is not null before its argument
    // count is read. An equal count also keeps the index into arguments below in range.
    if (!TakesList(key) || items.size() != command->argument_count) return RequestTakes(key);
    // Built aside and moved into the draft only once each item has been taken, so a refusal half
    // way leaves the draft's request as it was.
    BoundRequest request{command->word, {}, std::nullopt, 0};
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!AddArgument(command->arguments[i], items[i], request)) return RequestTakes(key);
    }
    draft.request = std::move(request);
    return std::nullopt;
}

// Words what a key takes without seeing a value. The ranges are worded again in MessageValue,
// ChannelValue and LampValue, so the texts have to be changed together.
std::string WhatKeyTakes(std::string_view key) {
    if (const MessageKey* message = FindMessageKey(key)) {
        if (message->control == Control::kPitchBend) return "pitch-bend is true";
        return std::string(key) + " is a number from 0 to " + std::to_string(kMaxDataValue);
    }
    switch (RoleOf(key)) {
        case Role::kChannel:
            return "channel is a number from 1 to " + std::to_string(kChannels);
        case Role::kLamp:
            return "lamp is a text: " + LampsTaken();
        case Role::kLampValue:
            return std::string(key) + " is a number from 0 to " + std::to_string(kMaxDataValue);
        case Role::kRequest:
            return RequestTakes(key);
        default:
            return "unknown key \"" + ShownKey(key) + "\"";
    }
}

// What is missing is reported first, at the binding's own line, and then what does not fit
// together, at the line of the key concerned. The order matters: RequestFault and LampFault judge
// by the control, and since an address starts out as a note, that means something only once a
// message key is known to have been given.
std::variant<Binding, BindingFault> FinishBinding(const BindingDraft& draft) {
    if (draft.message_key.empty()) {
        return Fault(draft.line,
                     "a binding names its message: note, cc, program or pitch-bend, and channel");
    }
    if (!draft.channel_given) {
        return Fault(draft.line, "a binding names its channel: 1 to " + std::to_string(kChannels));
    }
    if (!draft.request && !draft.lamp) {
        return Fault(draft.line, "a binding makes a request, lights a lamp or both");
    }
    if (auto fault = RequestFault(draft)) return *fault;
    if (auto fault = LampFault(draft)) return *fault;
    Binding binding{draft.address, draft.request, draft.lamp};
    if (binding.lamp) {
        // A value the file left out keeps the rule's default: 0 for off, kMaxDataValue for on.
        // blink is copied even when unset, and the lamp then shows on without blinking.
        binding.lamp->off = draft.off.value_or(binding.lamp->off);
        binding.lamp->on = draft.on.value_or(binding.lamp->on);
        binding.lamp->blink = draft.blink;
    }
    return binding;
}

}  // namespace midi
