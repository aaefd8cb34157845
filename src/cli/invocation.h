// What the command line asks for, checked in full before anything is sent.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

// One request to the chosen switcher.
struct DeviceRequest {
    std::uint8_t code = 0;
    std::vector<std::uint8_t> payload;  // 0, 1 or 2 bytes; 12 for the address change
};

struct Invocation {
    enum class Kind { kHelp, kVersion, kSearch, kState, kRequest };
    Kind kind = Kind::kHelp;
    bool json = false;
    bool verbose = false;  // trace lines on standard error
    std::string device;    // index, name or address; empty for the first found
    DeviceRequest request;
};

struct UsageError {
    std::string message;
};

std::variant<Invocation, UsageError> ParseInvocation(std::span<const std::string_view> arguments);

extern const char* const kUsage;

}  // namespace cli
