/*
 * Copies the search's records, in order, into devices that own their text, so a position means the
 * same in both lists.
 */
#include "found_device.h"

namespace cli {

std::vector<FoundDevice> FoundDevices(std::span<const devlink::DeviceRecord> found) {
    std::vector<FoundDevice> devices;
    for (const devlink::DeviceRecord& record : found) {
        devices.push_back({record.name, std::string(devlink::IpTextOf(record)), record.devType,
                           record.devId, record.devVariant});
    }
    return devices;
}

}  // namespace cli
