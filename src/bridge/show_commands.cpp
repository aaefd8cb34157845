/*
 * Turns a word and its arguments into one RequestAction, and does nothing else: no command is sent
 * and no file is touched. InterpretRequest tries the fixed words first (sync, subscribe, scenes,
 * cues, confirm, the volume channels), then the command table, where a state toggle with one
 * argument is split off from plain keys. The helpers convert single values and return nothing for
 * what they can't read, which the callers turn into a refusal with a text saying what was
 * expected.
 */
#include "show_commands.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "cue/cue_folder.h"
#include "scene/scene_folder.h"

namespace bridge {
namespace {

using Kind = RequestAction::Kind;

// The kinds that send no key leave the request at its default.
RequestAction Act(Kind kind, devlink::OperatorRequest request = {}) {
    RequestAction action;
    action.kind = kind;
    action.request = request;
    return action;
}

RequestAction Refused(std::string why) {
    RequestAction refused = Act(Kind::kRefused);
    refused.why = std::move(why);
    return refused;
}

// Integers as they are, reals rounded; nothing for text, true or false, or a
// real no integer can hold.
std::optional<std::int64_t> Number(const RequestValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* real = std::get_if<double>(&value)) {
        // Past 2^53 a double holds no fraction, and far less is ever meant.
        constexpr double kLimit = 9007199254740992.0;
        // The range is checked before rounding, since llround has no defined result for a value
        // its type can't hold. Halves round away from zero: 2.5 becomes 3.
        if (std::isfinite(*real) && std::fabs(*real) < kLimit) return std::llround(*real);
    }
    return std::nullopt;
}

// Gives the table's value for one argument, by word or by number. Number only converts; whether
// the result suits the argument is left to ArgumentValue.
std::optional<std::uint32_t> Value(const devlink::OperatorArgument& argument,
                                   const RequestValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return devlink::ArgumentValue(argument, *text);
    }
    // T and F, as node-osc sends true and false, where the words are on and off (PIP).
    if (const auto* on = std::get_if<bool>(&value)) {
        return devlink::ArgumentValue(argument, *on ? "on" : "off");
    }
    const auto number = Number(value);
    if (!number) return std::nullopt;
    return devlink::ArgumentValue(argument, *number);
}

std::string Expected(const devlink::OperatorCommand& command) {
    // Asked before the argument count, because a toggle's word also takes a state, which the other
    // texts don't mention.
    if (FindStateToggle(command.word) != nullptr) {
        return "no argument (the key) or 0 or 1 (the state wanted)";
    }
    if (command.argument_count == 0) return "no argument (or one number, as a button)";
    std::string expected;
    for (std::uint8_t i = 0; i < command.argument_count; ++i) {
        if (i > 0) expected += ", then ";
        expected += command.arguments[i].expected;
    }
    return expected;
}

// No arguments, or one number or T/F as a button sends it.
std::optional<Kind> Button(std::span<const RequestValue> arguments) {
    // Nothing means malformed, which callers refuse; a release is a valid answer that they pass on
    // as kRelease.
    if (arguments.empty()) return Kind::kRequest;
    if (arguments.size() != 1) return std::nullopt;
    if (const auto* pressed = std::get_if<bool>(&arguments[0])) {
        return *pressed ? Kind::kRequest : Kind::kRelease;
    }
    const auto number = Number(arguments[0]);
    if (!number) return std::nullopt;
    // Compared after rounding, so 0.4 is a release and 0.5 a press. Any other number presses,
    // negative ones too.
    return *number == 0 ? Kind::kRelease : Kind::kRequest;
}

// /vaz/volume/1 and /vaz/volume/2, one address a channel as a fader has:
// an integer is the level 0-100, a real the fraction 0-1 that faders send.
RequestAction ChannelVolume(const devlink::OperatorCommand& volume, std::uint32_t channel,
                            std::span<const RequestValue> arguments) {
    const char* const expected = "a level: an integer 0-100, or a real 0-1 as a fader sends";
    if (arguments.size() != 1) return Refused(std::string("expects ") + expected);
    // The table's volume command takes the channel first and the level second; the channel is
    // already known from the address.
    const devlink::OperatorArgument& level_argument = volume.arguments[1];
    std::optional<std::uint32_t> level;
    if (const auto* fraction = std::get_if<double>(&arguments[0])) {
        if (*fraction >= 0.0 && *fraction <= 1.0) {
            // The argument's type decides the scale: a real 0.5 gives level 50 and a real 1.0
            // gives 100, while an integer 1 is level 1. A real outside 0-1, such as 50.0, leaves
            // level empty and is refused, as is NaN, which fails both comparisons.
            level = static_cast<std::uint32_t>(std::lround(*fraction * level_argument.high));
        }
    } else if (!std::holds_alternative<bool>(arguments[0])) {
        // True and false are kept out because Value would read them as the words on and off. Text
        // still goes through, as the table reads it.
        level = Value(level_argument, arguments[0]);
    }
    if (!level) return Refused(std::string("expects ") + expected);
    // In the order of the command's own arguments: channel, then level.
    const std::uint32_t values[] = {channel, *level};
    return Act(Kind::kRequest, devlink::BuildOperatorRequest(volume, values));
}

// cue/load NAME, or one of the cue list's buttons.
RequestAction CueAction(std::string_view word, std::span<const RequestValue> arguments) {
    if (word == "cue/load") {
        const auto* name =
            arguments.size() == 1 ? std::get_if<std::string>(&arguments[0]) : nullptr;
        // The name is later used to find a file in the cues folder, so anything but a plain name
        // is refused here.
        if (name == nullptr || !cue::IsPlainCueName(*name)) {
            return Refused(
                "expects a cue list's name (one string): letters, digits, spaces, - and _, "
                "at most " +
                std::to_string(scene::kMaxSceneNameLength) + ", never a path");
        }
        RequestAction load = Act(Kind::kCue);
        load.cue = CueWord::kLoad;
        load.cue_list = *name;
        return load;
    }
    const auto button = Button(arguments);
    if (!button) return Refused("expects no argument (or one number, as a button)");
    // A button that sends 1 on press and 0 on release must run the cue once, so the release does
    // nothing.
    if (*button == Kind::kRelease) return Act(Kind::kRelease);
    RequestAction pressed = Act(Kind::kCue);
    // Stop is what remains: the caller lets only the four cue words in, so a further word would
    // need its own case here or it would stop the show.
    pressed.cue = word == "cue/go"     ? CueWord::kGo
                  : word == "cue/skip" ? CueWord::kSkip
                                       : CueWord::kStop;
    return pressed;
}

// The state asked for: 0 or 1 (reals rounded), F or T.
std::optional<bool> WantedOn(const RequestValue& value) {
    if (const auto* on = std::get_if<bool>(&value)) return *on;
    const auto number = Number(value);
    // Stricter than a button: 0.6 rounds to 1 and means on, but 2 is refused, where Button would
    // take it as a press.
    if (!number || (*number != 0 && *number != 1)) return std::nullopt;
    return *number == 1;
}

}  // namespace

RequestAction InterpretRequest(std::string_view word, std::span<const RequestValue> arguments) {
    // The fixed words come before the table lookup, so a table command with the same word would
    // not be reached.
    if (word == "sync" || word == "subscribe") {
        const auto button = Button(arguments);
        if (!button) return Refused("expects no argument");
        if (*button == Kind::kRelease) return Act(Kind::kRelease);
        return Act(word == "sync" ? Kind::kSync : Kind::kSubscribe);
    }
    if (word == "scene/save" || word == "scene/recall") {
        const auto* name =
            arguments.size() == 1 ? std::get_if<std::string>(&arguments[0]) : nullptr;
        if (name == nullptr || !scene::IsPlainSceneName(*name)) {
            return Refused(
                "expects a scene's name (one string): letters, digits, spaces, - and _, "
                "at most " +
                std::to_string(scene::kMaxSceneNameLength) + ", never a path");
        }
        RequestAction named = Act(Kind::kScene);
        named.scene_save = word == "scene/save";
        named.scene_name = *name;
        return named;
    }
    if (word == "cue/load" || word == "cue/go" || word == "cue/skip" || word == "cue/stop") {
        return CueAction(word, arguments);
    }
    if (word == "confirm") {
        const auto* token =
            arguments.size() == 1 ? std::get_if<std::string>(&arguments[0]) : nullptr;
        // Only the form is checked here, one string; the token goes on as it came, to be matched
        // by whoever handles kConfirm.
        if (token == nullptr) return Refused("expects the token the bridge sent (one string)");
        RequestAction confirm = Act(Kind::kConfirm);
        confirm.token = *token;
        return confirm;
    }
    for (const std::uint32_t channel : {1u, 2u}) {
        if (word == "volume/" + std::to_string(channel)) {
            // Relies on the command table holding volume, with the level as its second argument,
            // since the lookup's result is used directly.
            return ChannelVolume(*devlink::FindOperatorCommand("volume"), channel, arguments);
        }
    }
    const devlink::OperatorCommand* command = devlink::FindOperatorCommand(word);
    if (command == nullptr) return Refused("no such address");
    // One argument asks for a state, so ftb 1 becomes kSetState with wanted_on true. Without
    // arguments the word falls through to the code below and is an ordinary key press.
    if (const StateToggle* toggle = FindStateToggle(word);
        toggle != nullptr && arguments.size() == 1) {
        const auto on = WantedOn(arguments[0]);
        if (!on) return Refused("expects " + Expected(*command));
        // The toggle's key goes along in the request, to be pressed only if the switcher is not
        // yet in the wanted state.
        RequestAction set = Act(Kind::kSetState, KeyRequest(*toggle));
        set.toggle = toggle;
        set.wanted_on = *on;
        return set;
    }
    if (command->argument_count == 0) {
        const auto button = Button(arguments);
        if (!button) return Refused("expects " + Expected(*command));
        if (*button == Kind::kRelease) return Act(Kind::kRelease);
        return Act(Kind::kRequest, devlink::BuildOperatorRequest(*command, {}));
    }
    // Must come before the loop, which indexes arguments by the command's own count.
    if (arguments.size() != command->argument_count) {
        return Refused("expects " + Expected(*command));
    }
    std::vector<std::uint32_t> values;
    for (std::uint8_t i = 0; i < command->argument_count; ++i) {
        const auto value = Value(command->arguments[i], arguments[i]);
        // All or nothing: one bad value refuses the whole request, so none is built from part of
        // its arguments.
        if (!value) return Refused("expects " + Expected(*command));
        values.push_back(*value);
    }
    return Act(Kind::kRequest, devlink::BuildOperatorRequest(*command, values));
}

}  // namespace bridge
