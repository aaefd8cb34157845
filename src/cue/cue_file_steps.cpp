/*
 * Turns one step's key and value into a CueStep, or into the reason it is refused, as plain text
 * for the caller to put a line to. A single value goes through ReadStep, which sorts keys into
 * scenes, waits, on/off states, operator keys and acknowledged settings; a list of two goes
 * through ReadListStep. Operator words and codes come from the link's command table, and a
 * setting's value is read by the scene file's own reader, so neither set of rules is repeated
 * here. WhatStepTakes follows the same sorting to say what a key accepts. Nothing is kept between
 * calls.
 */
#include "cue_file_steps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

#include "link/command_effects.h"
#include "scene/scene_file.h"
#include "scene/scene_folder.h"

namespace cue {
namespace {

using Kind = StepValue::Kind;
using Step = std::variant<CueStep, std::string>;

// The settings the switcher acknowledges, by the scene file's keys. The
// scene's other settings are set by the operator's words (pgm, rate,
// volume, ...), and a cue sets them by those.
constexpr std::array<std::string_view, 9> kAcknowledgedSettings = {
    "pip-size",  "pip-x",          "pip-y",          "pip-border", "pip-color",
    "pip-width", "audio-source-1", "audio-source-2", "format"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for a negative value other than EOF, so each char is passed as
    // unsigned.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Null for a key outside the list above even when the scene file knows it, which keeps a setting
// with an operator word of its own out of SettingStep.
const scene::SceneSetting* AcknowledgedSetting(std::string_view key) {
    const bool acknowledged = std::find(kAcknowledgedSettings.begin(), kAcknowledgedSettings.end(),
                                        key) != kAcknowledgedSettings.end();
    return acknowledged ? scene::FindSetting(key) : nullptr;
}

// FTB and STILL: the step names the state wanted, not the key.
const scene::SceneSetting* StateSetting(std::string_view key) {
    const scene::SceneSetting* setting = scene::FindSetting(key);
    // A setting that does not toggle gives null, and ReadStep then tries the key as an operator
    // key and as an acknowledged setting.
    return setting != nullptr && setting->toggles ? setting : nullptr;
}

// Writes the value back as JSON, to be pasted into the small scene file SceneFileValue builds.
std::string ValueJson(const StepValue& value) {
    switch (value.kind) {
        case Kind::kText:
            // The dump quotes and escapes the text, so a quotation mark in it cannot end the
            // string early. By default it throws on bytes that are not UTF-8; replace puts a
            // substitute character there.
            return nlohmann::json(value.text)
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case Kind::kInteger:
            return std::to_string(value.integer);
        case Kind::kBoolean:
            return value.boolean ? "true" : "false";
        case Kind::kOther:
            break;
    }
    // A kOther value carries its text as JSON already, such as null or 1.5, and goes out
    // unchanged.
    return value.text;
}

// The value a scene file of this one setting would give it, or the scene
// file's reason: a step's setting reads exactly as a scene's does.
std::variant<std::uint16_t, std::string> SceneFileValue(const scene::SceneSetting& setting,
                                                        const std::string& value_json) {
    // value_json goes in as it is, so it must be one complete JSON value: pip-x with 10 gives an
    // object of the version and "pip-x": 10.
    const std::string text = "{\"version\": " + std::to_string(scene::kSceneFileVersion) + ", \"" +
                             setting.key + "\": " + value_json + "}";
    const auto read = scene::ReadScene(text);
    // Only the reason is passed on. The text was made up here, so a place in it would mean nothing
    // in the cue file.
    if (const auto* error = std::get_if<scene::SceneError>(&read)) return error->reason;
    return scene::ValueOf(setting, std::get<scene::Scene>(read).values);
}

std::optional<std::uint32_t> ArgumentOf(const devlink::OperatorArgument& argument,
                                        const StepValue& value) {
    // Text and integer are both taken, so "2" and 2 can name the same input; a boolean, a fraction
    // or null gives no argument.
    if (value.kind == Kind::kText) return devlink::ArgumentValue(argument, value.text);
    if (value.kind == Kind::kInteger) return devlink::ArgumentValue(argument, value.integer);
    return std::nullopt;
}

// The argument as the command table writes it: "bar", "mix", "l", "2".
std::string ArgumentText(const devlink::OperatorArgument& argument, std::uint32_t value) {
    if (!argument.words.empty()) {
        if (const auto word = devlink::TextOf(argument.words, static_cast<std::uint8_t>(value))) {
            return Lower(*word);
        }
    }
    // For an argument without words, and for a value that none of its words stands for.
    return std::to_string(value);
}

// Three shapes by the number of arguments: "cut takes true", "pgm takes 1, 2, 3, 4 or bar (9)",
// and for two a bracketed list of names followed by what each expects.
std::string KeyTakes(const devlink::OperatorCommand& command) {
    if (command.argument_count == 0) return std::string(command.word) + " takes true";
    std::string names, expected;
    for (std::uint8_t i = 0; i < command.argument_count; ++i) {
        names += (i > 0 ? ", " : "") + std::string(command.arguments[i].name);
        expected += (i > 0 ? ", then " : "") + std::string(command.arguments[i].expected);
    }
    if (command.argument_count == 1) return std::string(command.word) + " takes " + expected;
    return std::string(command.word) + " takes [" + names + "]: " + expected;
}

// An operator key with the values it sends; the setting it sets, if a read shows one.
CueStep KeyStepOf(const devlink::OperatorCommand& command, std::span<const std::uint32_t> values) {
    // values may not outnumber the command's arguments, as both are indexed together below; the
    // callers pass exactly as many as the command has.
    CueStep step;
    step.kind = CueStep::Kind::kKey;
    step.word = command.word;
    for (std::size_t i = 0; i < values.size(); ++i) {
        step.arguments.push_back(ArgumentText(command.arguments[i], values[i]));
    }
    step.request = devlink::BuildOperatorRequest(command, values);
    // A word sets the scene's setting of its own name (pgm, rate) or none
    // (cut, f2); volume sets volume-1 or volume-2, by its channel.
    const std::string setting_key =
        values.size() == 2 ? step.word + "-" + step.arguments[0] : step.word;
    // Null for a word that sets nothing a scene records, such as cut; the step's value then keeps
    // its default and means nothing.
    step.setting = scene::FindSetting(setting_key);
    if (step.setting != nullptr) {
        // The record's coding of what the request sets: the rate's 2 is 1.
        step.value = scene::ValueOf(*step.setting, devlink::Apply({}, step.request));
    }
    step.shown = devlink::NameOf(step.request);
    return step;
}

Step KeyStep(const devlink::OperatorCommand& command, const StepValue& value) {
    if (command.argument_count == 0) {
        // A key without arguments is pressed or left out: {"cut": false} is refused, not read as a
        // step that does nothing.
        if (value.kind != Kind::kBoolean || !value.boolean) return KeyTakes(command);
        return KeyStepOf(command, {});
    }
    // A command with two arguments is read by ReadListStep and has no meaning with a single value.
    if (command.argument_count != 1) return KeyTakes(command);
    const auto argument = ArgumentOf(command.arguments[0], value);
    if (!argument) return KeyTakes(command);
    const std::array<std::uint32_t, 1> values = {*argument};
    return KeyStepOf(command, values);
}

Step StateStep(const scene::SceneSetting& setting, const StepValue& value) {
    // Stays empty for an integer, so {"ftb": 1} is refused; true and false are looked up as the
    // words on and off.
    std::optional<std::uint8_t> code;
    if (value.kind == Kind::kText) code = devlink::CodeOf(setting.words, value.text);
    if (value.kind == Kind::kBoolean)
        code = devlink::CodeOf(setting.words, value.boolean ? "on" : "off");
    if (!code) return WhatStepTakes(setting.key);
    CueStep step;
    step.kind = CueStep::Kind::kState;
    step.word = setting.key;
    step.on = *code != 0;
    step.arguments = {step.on ? "on" : "off"};
    // The request is the same whichever state is wanted, as it is only the key. The wanted state
    // is held in on and value.
    step.request = devlink::OperatorRequestOf(setting.key);
    // The step keeps a pointer, not a copy, so the setting has to outlive it.
    step.setting = &setting;
    step.value = *code;
    step.shown = devlink::NameOf(step.request) + " " + step.arguments[0];
    return step;
}

// Unlike an operator or state step, this one gets no request: it carries the setting and the value
// to be set.
Step SettingStep(const scene::SceneSetting& setting, const StepValue& value) {
    const auto read = SceneFileValue(setting, ValueJson(value));
    if (const auto* reason = std::get_if<std::string>(&read)) return *reason;
    CueStep step;
    step.kind = CueStep::Kind::kSetting;
    step.word = setting.key;
    step.setting = &setting;
    step.value = std::get<std::uint16_t>(read);
    step.arguments = {scene::WrittenValue(setting, step.value)};
    step.shown = std::string(setting.label) + " " + scene::ShownValue(setting, step.value);
    return step;
}

Step SceneStep(const StepValue& value) {
    // Only the form of the name is checked; whether a scene of that name exists is not looked up
    // here.
    if (value.kind != Kind::kText || !scene::IsPlainSceneName(value.text)) {
        return WhatStepTakes("scene");
    }
    CueStep step;
    step.kind = CueStep::Kind::kScene;
    step.word = "scene";
    step.scene = value.text;
    step.arguments = {value.text};
    step.shown = ShownScene(step);
    return step;
}

Step WaitStep(const StepValue& value) {
    // The range is checked before the cast to 32 bits, where -1 would become 4294967295. Both 0
    // and kMaxWaitMs are allowed.
    if (value.kind != Kind::kInteger || value.integer < 0 || value.integer > kMaxWaitMs) {
        return WhatStepTakes("wait");
    }
    CueStep step;
    step.kind = CueStep::Kind::kWait;
    step.word = "wait";
    step.wait_ms = static_cast<std::uint32_t>(value.integer);
    step.arguments = {std::to_string(step.wait_ms)};
    step.shown = "wait " + step.arguments[0] + " ms";
    return step;
}

}  // namespace

// CueListReader asks this before it looks at the value, so a new kind of key has to be added here
// as well as in ReadStep. A state key such as ftb passes by its operator command, as it is not
// among the acknowledged settings.
bool IsStepKey(std::string_view key) {
    return key == "scene" || key == "wait" || devlink::FindOperatorCommand(key) != nullptr ||
           AcknowledgedSetting(key) != nullptr;
}

// Exactly two arguments, which matches kMaxListValues in the reader; a command with three would
// need both places changed.
bool TakesList(std::string_view key) {
    const devlink::OperatorCommand* command = devlink::FindOperatorCommand(key);
    return command != nullptr && command->argument_count == 2;
}

Step ReadStep(std::string_view key, const StepValue& value) {
    if (key == "scene") return SceneStep(value);
    if (key == "wait") return WaitStep(value);
    // Comes before the operator keys because ftb is found there too, and would be read as a bare
    // key press instead of a state, on or off.
    if (const scene::SceneSetting* setting = StateSetting(key)) return StateStep(*setting, value);
    if (const devlink::OperatorCommand* command = devlink::FindOperatorCommand(key)) {
        return KeyStep(*command, value);
    }
    if (const scene::SceneSetting* setting = AcknowledgedSetting(key)) {
        return SettingStep(*setting, value);
    }
    return WhatStepTakes(key);
}

Step ReadListStep(std::string_view key, std::span<const StepValue> items) {
    const devlink::OperatorCommand* command = devlink::FindOperatorCommand(key);
    // TakesList is false for an unknown key, so command is not null by the time its argument count
    // is read.
    if (!TakesList(key) || items.size() != command->argument_count) return WhatStepTakes(key);
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto value = ArgumentOf(command->arguments[i], items[i]);
        // One bad item refuses the whole list, with the text for both arguments.
        if (!value) return KeyTakes(*command);
        values.push_back(*value);
    }
    return KeyStepOf(*command, values);
}

std::string WhatStepTakes(std::string_view key) {
    if (key == "scene") {
        return "scene takes the name of a scene: letters, digits, space, dash and underscore, "
               "1 to " +
               std::to_string(scene::kMaxSceneNameLength);
    }
    if (key == "wait") {
        return "wait takes a number of milliseconds from 0 to " + std::to_string(kMaxWaitMs);
    }
    // Asked before the operator command for the same reason as in ReadStep, or ftb would be
    // described as taking true.
    if (StateSetting(key) != nullptr) {
        return std::string(key) + " takes the state wanted: on or off (true or false)";
    }
    if (const devlink::OperatorCommand* command = devlink::FindOperatorCommand(key)) {
        return KeyTakes(*command);
    }
    // std::get throws when the variant holds a value, so this relies on the scene file's reader
    // refusing null for each of the acknowledged settings.
    if (const scene::SceneSetting* setting = AcknowledgedSetting(key)) {
        // A scene file's reason for a value of no kind it takes.
        return std::get<std::string>(SceneFileValue(*setting, "null"));
    }
    return "unknown step";
}

std::string ShownScene(const CueStep& step) {
    std::string options;
    if (step.keep_air) options = "keep air";
    // The comma comes only after keep air: both options give "scene sermon (keep air, with
    // format)", the second alone "scene sermon (with format)", and none leaves out the brackets.
    if (step.with_format) options += options.empty() ? "with format" : ", with format";
    return "scene " + step.scene + (options.empty() ? "" : " (" + options + ")");
}

}  // namespace cue
