/*
 * Maps an operator's word and its arguments to a command code and at most one payload byte. Input
 * from outside goes through three steps in order: FindOperatorCommand picks the table row,
 * ArgumentValue checks each argument against that row's description, and BuildOperatorRequest
 * combines the accepted values. OperatorRequestOf skips the middle step for callers that already
 * hold coded values. The table is constant and the functions keep no state.
 */
#include "operator_commands.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "command_catalogue.h"

namespace devlink {
namespace {

constexpr CodedValue kOnOff[] = {{"on", 1}, {"off", 0}};
constexpr CodedValue kTransitionKeys[] = {{"mix", CMD_TRANS_MIX}, {"fade", CMD_TRANS_FADE}};
constexpr CodedValue kAudioModeKeys[] = {{"afv", CMD_AUDIO_AFV}, {"mix", CMD_AUDIO_MIX}};

// The closing true lets the sources' numbers through as well as their words; the transition, audio
// and wipe arguments leave it false and take words only.
constexpr OperatorArgument kSource{"SOURCE", "1, 2, 3, 4 or bar (9)", kVideoSources, true};
constexpr OperatorArgument kPipState{"STATE", "on or off (1 or 0)", kOnOff, true};
constexpr OperatorArgument kTransitionType{"TYPE", "mix or fade", kTransitionKeys};
constexpr OperatorArgument kWipeDirection{"DIRECTION", "l, u, r or d", kWipeDirections};
// An empty word list is what makes ArgumentValue apply the low and high bounds, both inclusive.
constexpr OperatorArgument kRate{"RATE", "1, 2 or 3", {}, false, 1, 3};
constexpr OperatorArgument kAudioMode{"MODE", "afv or mix", kAudioModeKeys};
constexpr OperatorArgument kChannel{"CHANNEL", "1 or 2", {}, false, 1, 2};
constexpr OperatorArgument kLevel{"LEVEL", "0-100", {}, false, 0, 100};

constexpr OperatorCommand Key(const char* word, const char* help, std::uint8_t code) {
    return {word, help, code, 0, OperatorPayload::kNone, 0, {}};
}

constexpr OperatorCommand OneArgument(const char* word, const char* help, std::uint8_t code,
                                      OperatorPayload payload, const OperatorArgument& argument) {
    return {word, help, code, 0, payload, 1, {argument}};
}

std::uint8_t Byte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value);
}

}  // namespace

// Rows with kValueIsCode carry code 0 as a filler, since BuildOperatorRequest takes the code from
// the argument instead.
const std::array<OperatorCommand, kOperatorCommandCount> kOperatorCommands = {
    OneArgument("pgm", "program source", CMD_PGM, OperatorPayload::kValue, kSource),
    OneArgument("pvw", "preview source", CMD_PVW, OperatorPayload::kValue, kSource),
    Key("cut", "the CUT key", CMD_CUT),
    Key("auto", "the AUTO key", CMD_AUTO),
    Key("ftb", "the FTB key: fade to black and back", CMD_FTB),
    Key("still", "the STILL key", CMD_STILL),
    OneArgument("pip", "the picture-in-picture key", CMD_PIP, OperatorPayload::kValue, kPipState),
    OneArgument("transition", "transition type", 0, OperatorPayload::kValueIsCode, kTransitionType),
    OneArgument("wipe", "wipe transition and its direction", CMD_TRANS_WIPE, OperatorPayload::kWipe,
                kWipeDirection),
    OneArgument("rate", "transition rate", CMD_RATE, OperatorPayload::kRate, kRate),
    OneArgument("audio", "audio follows video (afv) or the mixer (mix)", 0,
                OperatorPayload::kValueIsCode, kAudioMode),
    OperatorCommand{"volume",
                    "audio channel volume",
                    CMD_AUDIO_VOL1,
                    CMD_AUDIO_VOL2,
                    OperatorPayload::kPerChannel,
                    2,
                    {kChannel, kLevel}},
    Key("f2", "function key F2", CMD_F2),
    Key("f3", "function key F3", CMD_F3),
};

// The match is exact, case included. The pointer leads into the constant table, so the caller must
// not free it.
const OperatorCommand* FindOperatorCommand(std::string_view word) {
    const auto found = std::find_if(kOperatorCommands.begin(), kOperatorCommands.end(),
                                    [word](const OperatorCommand& c) { return word == c.word; });
    return found == kOperatorCommands.end() ? nullptr : &*found;
}

std::optional<std::uint32_t> ArgumentValue(const OperatorArgument& argument,
                                           std::string_view text) {
    // Words are tried first. For STATE, "off" gives 0 at once, while "0" is no word, is parsed as
    // a number below and is then accepted because it is the value of "off".
    if (!argument.words.empty()) {
        if (const auto code = CodeOf(argument.words, text)) return *code;
        if (!argument.numbers_are_values) return std::nullopt;
    }
    // Decimal digits only: no sign, no blanks, nothing after.
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parser stops at the first character that is no digit, so the end check is what refuses
    // "50x". A number too large for 32 bits comes back as an error and is refused too.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return ArgumentValue(argument, std::int64_t{value});
}

// The number arrives as a signed 64-bit value so that negative and oversized input can be compared
// with the bounds before it is narrowed.
std::optional<std::uint32_t> ArgumentValue(const OperatorArgument& argument, std::int64_t number) {
    if (argument.words.empty()) {
        if (number < argument.low || number > argument.high) return std::nullopt;
        return static_cast<std::uint32_t>(number);
    }
    // The limit of 0xFF must come before the cast to one byte: 257 would otherwise turn into 1 and
    // pass as "on".
    if (!argument.numbers_are_values || number < 0 || number > 0xFF) return std::nullopt;
    if (!IndexOfCode(argument.words, static_cast<std::uint8_t>(number))) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

// Needs as many values as the command has arguments, each already accepted by ArgumentValue;
// neither the count nor the ranges are checked again here.
OperatorRequest BuildOperatorRequest(const OperatorCommand& command,
                                     std::span<const std::uint32_t> values) {
    switch (command.payload) {
        case OperatorPayload::kNone:
            return {command.code, std::nullopt};
        case OperatorPayload::kValue:
            return {command.code, Byte(values[0])};
        case OperatorPayload::kValueIsCode:
            return {Byte(values[0]), std::nullopt};
        case OperatorPayload::kWipe:
            return {command.code, Byte(kWipePayloadBase + values[0])};
        case OperatorPayload::kRate:
            // The rate's lower bound of 1 keeps this from wrapping: 1 to 3 become 0 to 2.
            return {command.code, Byte(values[0] - 1)};
        case OperatorPayload::kPerChannel:
            // Values {2, 75} give channel2_code with payload 75. Whatever is not 1 counts as
            // channel 2, which relies on the channel argument's range of 1 to 2.
            return {values[0] == 1 ? command.code : command.channel2_code, Byte(values[1])};
    }
    return {};
}

OperatorRequest OperatorRequestOf(std::string_view word,
                                  std::initializer_list<std::uint32_t> values) {
    const OperatorCommand* command = FindOperatorCommand(word);
    // The table is ours: a word missing from it, or values it does not take,
    // is a mistake in the program.
    assert(command != nullptr && values.size() == command->argument_count);
    // The values are used as they stand, so "rate" with {2} yields CMD_RATE and payload 1. The
    // span is only read during the call, while the caller's list is still alive.
    return BuildOperatorRequest(*command, std::span(values.begin(), values.size()));
}

}  // namespace devlink
