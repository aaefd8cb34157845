// The commands that send one request to the chosen switcher: their names,
// arguments, help and the request each builds. One table, so the help text,
// the checks and the frames cannot disagree.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cli {

struct DeviceRequest {
    std::uint8_t code = 0;
    std::vector<std::uint8_t> payload;  // 0, 1 or 2 bytes; 12 for the address change
};

struct CommandArgument {
    const char* name;      // SOURCE, CHANNEL, ...
    const char* expected;  // what it takes, for the help and the error message
    // The argument's value; nothing when the text is not one it takes.
    std::function<std::optional<std::uint32_t>(std::string_view)> parse;
};

struct DeviceCommand {
    const char* name;
    const char* help;
    std::vector<CommandArgument> arguments;
    // The request, from the arguments' values in order.
    std::function<DeviceRequest(std::span<const std::uint32_t>)> request;
};

const std::vector<DeviceCommand>& DeviceCommands();

}  // namespace cli
