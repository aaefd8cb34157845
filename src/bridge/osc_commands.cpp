/*
 * Translates both ways between OSC messages and operator requests. InterpretOscMessage strips the
 * prefix and leaves the rest to InterpretRequest. OscFormOf goes back by building requests from
 * kOperatorCommands until one equals the request given; ValuesOf supplies the argument values to
 * try, and ArgumentForm writes the matching ones as OSC arguments.
 */
#include "osc_commands.h"

#include <cctype>
#include <span>
#include <vector>

namespace bridge {

RequestAction InterpretOscMessage(const OscMessage& message) {
    const std::string_view address = message.address;
    if (!address.starts_with(kOscPrefix)) {
        RequestAction refused;
        refused.why = "not a /vaz/ address";
        return refused;
    }
    return InterpretRequest(address.substr(kOscPrefix.size()), message.arguments);
}

namespace {

// Every value an argument takes: its words' values, or its range.
std::vector<std::uint32_t> ValuesOf(const devlink::OperatorArgument& argument) {
    std::vector<std::uint32_t> values;
    if (argument.words.empty()) {
        // Both ends belong to the range: low 1 and high 4 give 1, 2, 3 and 4.
        for (std::uint32_t v = argument.low; v <= argument.high; ++v) values.push_back(v);
    } else {
        for (const devlink::CodedValue& word : argument.words) values.push_back(word.code);
    }
    return values;
}

// An argument as a show-control program sends it: a number where numbers
// are taken, the word otherwise.
OscValue ArgumentForm(const devlink::OperatorArgument& argument, std::uint32_t value) {
    if (argument.words.empty() || argument.numbers_are_values) return std::int64_t{value};
    for (const devlink::CodedValue& word : argument.words) {
        if (word.code == value) {
            std::string text(word.text);
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values other than EOF.
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }
    }
    // Not reached from OscFormOf, whose values for an argument with words come from those same
    // words.
    return std::int64_t{value};
}

}  // namespace

std::optional<OscMessage> OscFormOf(const devlink::OperatorRequest& request) {
    // The table is small and its ranges short: try every value it takes.
    for (const devlink::OperatorCommand& command : devlink::kOperatorCommands) {
        const std::string address = std::string(kOscPrefix) + command.word;
        if (command.argument_count == 0) {
            if (devlink::BuildOperatorRequest(command, {}) == request)
                return OscMessage{address, {}};
            continue;
        }
        const std::vector<std::uint32_t> firsts = ValuesOf(command.arguments[0]);
        // The single 0 lets the inner loop run once for a command with one argument. The span
        // below is cut to argument_count, so that 0 is not passed to BuildOperatorRequest.
        const std::vector<std::uint32_t> seconds = command.argument_count == 2
                                                       ? ValuesOf(command.arguments[1])
                                                       : std::vector<std::uint32_t>{0};
        for (const std::uint32_t first : firsts) {
            for (const std::uint32_t second : seconds) {
                const std::uint32_t values[] = {first, second};
                // Two arguments with 4 and 8 values mean at most 32 builds for the command. The
                // first match wins, so the table's order decides if two commands build the same
                // request.
                if (devlink::BuildOperatorRequest(
                        command, std::span(values, command.argument_count)) != request) {
                    continue;
                }
                OscMessage message{address, {ArgumentForm(command.arguments[0], first)}};
                if (command.argument_count == 2) {
                    message.arguments.push_back(ArgumentForm(command.arguments[1], second));
                }
                return message;
            }
        }
    }
    return std::nullopt;
}

}  // namespace bridge
