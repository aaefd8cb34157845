// The settings the switcher acknowledges and the requests sent alone, in the
// operator's words: "output format now 1080p50", "PGM 3".
#pragma once

#include <cstdint>
#include <string>

#include "device_commands.h"

namespace cli {

// "output format", "PIP border colour"; the catalogue's name for a code that
// is no acknowledged setting.
std::string SettingName(std::uint8_t code);

// The value an acknowledgement carries, in words where the switcher's codes
// have them ("1080p50", "red", "on"), else its number; value is the PIP
// position's 16 bits or the one value byte.
std::string SettingValue(std::uint8_t code, unsigned value);

// A request that is only sent: "PGM 3", "WIPE D", "SET IP 10.0.0.7".
std::string RequestName(const DeviceRequest& request);

}  // namespace cli
