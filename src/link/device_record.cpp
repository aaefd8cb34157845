#include "device_record.h"

namespace devlink {

bool IsPanelDevice(const DeviceRecord& record) {
    switch (record.devType) {
        case 0x81:  // the search request's own type: never a panel device
            return false;
        case 0xA5:
            return record.devVariant == 0x21 || record.devVariant == 0x22;
        default:
            return true;
    }
}

std::string NameText(const DeviceRecord& record) {
    std::string text;
    text.reserve(record.name.size() * 2);
    for (const char raw : record.name) {
        const auto byte = static_cast<std::uint8_t>(raw);
        if (byte < 0x80) {
            text += raw;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string DeviceEntryText(const DeviceRecord& record) {
    return NameText(record) + '_' + std::string(IpTextOf(record));
}

}  // namespace devlink
