// One switcher found by the search, and the rule for which of them the
// control panel serves.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace devlink {

struct DeviceRecord {
    char ipText[16] = {};  // dotted IPv4 text, NUL-padded
    std::uint8_t devId = 0;
    std::uint8_t devType = 0;
    std::uint8_t devVariant = 0;
    std::string name;  // the name bytes exactly as the answer carried them (ISO 8859-1)
};

inline constexpr std::size_t kDeviceTableSize = 128;
using DeviceTable = std::array<DeviceRecord, kDeviceTableSize>;

inline std::string_view IpTextOf(const DeviceRecord& record) {
    std::string_view text(record.ipText, sizeof record.ipText);
    return text.substr(0, text.find('\0'));
}

bool IsPanelDevice(const DeviceRecord& record);

// The device list's text for a device: its name, "_" and the address, in UTF-8.
std::string DeviceEntryText(const DeviceRecord& record);

}  // namespace devlink
