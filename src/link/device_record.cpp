#include "device_record.h"

#include "terminal_text.h"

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

std::string DeviceEntryText(const DeviceRecord& record) {
    return Utf8FromLatin1(record.name) + '_' + std::string(IpTextOf(record));
}

}  // namespace devlink
