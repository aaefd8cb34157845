#include "found_device.h"

namespace cli {

std::vector<FoundDevice> FoundDevices(const devlink::LinkState& link) {
    std::vector<FoundDevice> devices;
    for (std::size_t i = 0; i < link.m_device_count && i < link.m_device_table.size(); ++i) {
        const devlink::DeviceRecord& record = link.m_device_table[i];
        devices.push_back({record.name, std::string(devlink::IpTextOf(record)), record.devType,
                           record.devId, record.devVariant});
    }
    return devices;
}

}  // namespace cli
