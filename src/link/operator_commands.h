// The operator's keys as words: one table for vaz-ctl's commands and the
// show-control bridge's OSC addresses (/vaz/WORD), so each word sends exactly
// the frame the panel's key sends, whichever way it came in.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "value_codes.h"

namespace devlink {

// One argument, given as text (vaz-ctl's words, OSC strings) or as a number
// (OSC integers and floats).
struct OperatorArgument {
    const char* name;      // SOURCE, STATE, ...
    const char* expected;  // what it takes, for help and error messages
    // Its words and their values; empty for a plain number from low to high.
    std::span<const CodedValue> words;
    // A number, or its decimal text, is taken when it is one of the words'
    // values (a source's 9 for BAR, 0 and 1 for off and on); otherwise only
    // the words are.
    bool numbers_are_values = false;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

enum class OperatorPayload : std::uint8_t {
    kNone,         // the key alone
    kValue,        // one byte: the argument's value
    kValueIsCode,  // the argument's value is the command code; no payload
    kWipe,         // one byte: kWipePayloadBase + the direction
    kRate,         // one byte: the rate less one (RATE1 is 0)
    kPerChannel,   // channel 1 or 2 picks code or channel2_code; one byte: the second value
};

struct OperatorCommand {
    const char* word;
    const char* help;
    std::uint8_t code;
    std::uint8_t channel2_code;  // kPerChannel only
    OperatorPayload payload;
    std::uint8_t argument_count;
    std::array<OperatorArgument, 2> arguments;
};

// The frame's code and its one payload byte, if any: what DeviceLink::SendCommand sends.
struct OperatorRequest {
    std::uint8_t code = 0;
    std::optional<std::uint8_t> argument;
    friend bool operator==(const OperatorRequest&, const OperatorRequest&) = default;
};

inline constexpr std::size_t kOperatorCommandCount = 14;
extern const std::array<OperatorCommand, kOperatorCommandCount> kOperatorCommands;

// The command of a word, or null.
const OperatorCommand* FindOperatorCommand(std::string_view word);

// An argument's value from text or from a number; nothing when it takes no
// such text or number.
std::optional<std::uint32_t> ArgumentValue(const OperatorArgument& argument, std::string_view text);
std::optional<std::uint32_t> ArgumentValue(const OperatorArgument& argument, std::int64_t number);

// The request, from the values ArgumentValue gave for the command's
// arguments, in order.
OperatorRequest BuildOperatorRequest(const OperatorCommand& command,
                                     std::span<const std::uint32_t> values);

// The request of a word of the table with values it takes: how the panel's
// keys make theirs, so a key, vaz-ctl and OSC send the same frame.
OperatorRequest OperatorRequestOf(std::string_view word,
                                  std::initializer_list<std::uint32_t> values = {});

}  // namespace devlink
