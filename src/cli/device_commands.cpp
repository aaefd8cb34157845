/*
 * Builds the table of commands that each send one request. An entry pairs argument parsers, which
 * turn text into numbers or refuse it, with a builder that packs those numbers into a code and a
 * payload. The builders made here index their values without checking, so a caller must parse each
 * argument successfully, in order, before calling request. Operator keys come first, from a shared
 * table, followed by the settings written out here.
 */
#include "device_commands.h"

#include <array>
#include <charconv>

#include "link/address_rules.h"
#include "link/command_catalogue.h"
#include "link/frame.h"
#include "link/operator_commands.h"
#include "link/value_codes.h"
#include "net/ipv4_text.h"

namespace cli {
namespace {

using namespace devlink;

std::uint8_t Byte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value);
}

// Decimal digits only: no sign, no blanks, nothing after.
std::optional<std::uint32_t> Decimal(std::string_view text, std::uint32_t low, std::uint32_t high) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, hence the end check: "50%" would
    // otherwise pass as 50. A number too big for 32 bits sets the error instead of wrapping.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// Both bounds are inclusive, and are captured by value because the parser outlives this call.
CommandArgument Number(const char* name, const char* expected, std::uint32_t low,
                       std::uint32_t high) {
    return {name, expected,
            [low, high](std::string_view text) { return Decimal(text, low, high); }};
}

// The parser holds a span, not a copy, so the table behind it must outlive the command list.
CommandArgument Coded(const char* name, const char* expected, std::span<const CodedValue> table) {
    return {name, expected, [table](std::string_view text) -> std::optional<std::uint32_t> {
                const auto code = CodeOf(table, text);
                if (!code) return std::nullopt;
                return *code;
            }};
}

// An address a switcher can still be reached at once it has moved there.
CommandArgument NewAddress() {
    return {"A.B.C.D",
            "an address the switcher can be reached at: not 0.x.x.x, 255.255.255.255, 127.x.x.x "
            "or 224.0.0.0 and above",
            [](std::string_view text) -> std::optional<std::uint32_t> {
                const auto address = net::ParseIpv4(text);
                if (!address) return std::nullopt;
                const std::array<std::uint8_t, 4> fields{Byte(*address >> 24), Byte(*address >> 16),
                                                         Byte(*address >> 8), Byte(*address)};
                if (!IsAssignableDeviceAddress(fields)) return std::nullopt;
                return *address;
            }};
}

// Byte keeps only the low eight bits, so the argument's parser must already have limited the value
// to what one byte holds.
std::function<DeviceRequest(std::span<const std::uint32_t>)> OneByte(std::uint8_t code) {
    return [code](std::span<const std::uint32_t> v) { return DeviceRequest{code, {Byte(v[0])}}; };
}

std::function<DeviceRequest(std::span<const std::uint32_t>)> Position(std::uint8_t code) {
    return [code](std::span<const std::uint32_t> v) {
        // Low byte first: position 1000 is 0x03E8 and becomes E8 03. The parser's limit of 65535
        // keeps the high part within one byte.
        return DeviceRequest{code, {Byte(v[0] & 0xFF), Byte(v[0] >> 8)}};
    };
}

// The value of the channel argument picks one of two codes.
std::function<DeviceRequest(std::span<const std::uint32_t>)> PerChannel(std::uint8_t first,
                                                                        std::uint8_t second) {
    return [first, second](std::span<const std::uint32_t> v) {
        // The channel selects the code and is not itself in the payload. Anything but 1 counts as
        // channel 2, so this relies on the argument's range of 1 to 2.
        return DeviceRequest{v[0] == 1 ? first : second, {Byte(v[1])}};
    };
}

DeviceRequest AddressChange(std::span<const std::uint32_t> v) {
    DeviceRequest request{CMD_SET_IP, std::vector<std::uint8_t>(kSetIpPayloadLength, 0)};
    for (std::size_t i = 0; i < 4; ++i) request.payload[i] = Byte(v[0] >> (24 - 8 * i));
    return request;
}

// An operator key from the table the show-control bridge uses too, so a word
// sends the same frame from the command line as from OSC.
DeviceCommand OperatorKey(const OperatorCommand& command) {
    DeviceCommand key{command.word, command.help, {}, {}};
    for (std::size_t i = 0; i < command.argument_count; ++i) {
        const OperatorArgument& argument = command.arguments[i];
        // This parser and the builder below keep references into the operator table, so command
        // must refer to storage that lasts as long as the key, not to a temporary.
        key.arguments.push_back(
            {argument.name, argument.expected,
             [&argument](std::string_view text) { return ArgumentValue(argument, text); }});
    }
    key.request = [&command](std::span<const std::uint32_t> values) {
        const OperatorRequest request = BuildOperatorRequest(command, values);
        DeviceRequest device_request{request.code, {}};
        // An empty payload differs from one holding a single zero byte, so a byte is added only
        // when the key has an argument.
        if (request.argument) device_request.payload = {*request.argument};
        return device_request;
    };
    return key;
}

std::vector<DeviceCommand> MakeDeviceCommands() {
    const CommandArgument channel = Number("CHANNEL", "1 or 2", 1, 2);
    const CommandArgument position = Number("POSITION", "0-65535", 0, 0xFFFF);

    std::vector<DeviceCommand> commands;
    for (const OperatorCommand& command : kOperatorCommands) {
        commands.push_back(OperatorKey(command));
    }
    const std::vector<DeviceCommand> settings = {
        {"audio-source",
         "audio channel source",
         {channel,
          Coded("SOURCE", "rca, \"in 1\"-\"in 4\" (or in1-in4), mic1 or mic2", kAudioSources)},
         PerChannel(CMD_AUDIO_CH1, CMD_AUDIO_CH2)},
        {"format",
         "output format (acknowledged)",
         {Coded("FORMAT", "1080p60, 1080p50, 1080i60, 1080i50, 1080p30, 1080p25 or 1080p24",
                kOutputFormats)},
         OneByte(CMD_OUTPUT_RESO)},
        {"pip-border",
         "PIP border on or off (acknowledged)",
         {Coded("BORDER", "enable or disable", kPipBorderEnable)},
         OneByte(CMD_PIP_BOR_EN)},
        {"pip-color",
         "PIP border colour (acknowledged)",
         {Coded("COLOR", "white, red, blue or green", kPipBorderColors)},
         OneByte(CMD_PIP_BOR_COLOR)},
        {"pip-width",
         "PIP border width (acknowledged)",
         {Coded("WIDTH", "2-7", kPipBorderWidths)},
         OneByte(CMD_PIP_BOR_WIDTH)},
        {"pip-size",
         "PIP window size (acknowledged)",
         {Coded("SIZE", "small, medium or large", kPipSizes)},
         OneByte(CMD_PIP_SIZE)},
        {"pip-x", "PIP horizontal position (acknowledged)", {position}, Position(CMD_PIP_X)},
        {"pip-y", "PIP vertical position (acknowledged)", {position}, Position(CMD_PIP_Y)},
        {"set-ip", "move the switcher to a new address", {NewAddress()}, AddressChange},
    };
    commands.insert(commands.end(), settings.begin(), settings.end());
    return commands;
}

}  // namespace

const std::vector<DeviceCommand>& DeviceCommands() {
    // Built on the first call and shared from then on; the language runs this initialization once
    // even with concurrent callers.
    static const std::vector<DeviceCommand> commands = MakeDeviceCommands();
    return commands;
}

}  // namespace cli
