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

std::string DeviceEntryText(std::span<const std::uint8_t> name, std::string_view ip_text) {
    std::string text;
    text.reserve(name.size() * 2 + 1 + ip_text.size());
    for (const std::uint8_t byte : name) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    text += '_';
    text += ip_text;
    return text;
}

}  // namespace devlink
