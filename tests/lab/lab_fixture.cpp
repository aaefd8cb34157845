#include "lab_fixture.h"

namespace lab {

void LabTest::SelectDeviceAt(std::size_t device, const std::string& ip) {
    const auto record = sim_log_.DeviceRecordOf(Name(device), ip);
    ASSERT_TRUE(record.has_value()) << "no START line for " << Name(device);
    link_.m_device_table = {};
    link_.m_device_table[0] = *record;
    link_.m_device_count = 1;
    link_.m_device_index = 0;
}

devlink::SwitcherAllData LabTest::SimState(std::size_t device) const {
    const auto state = sim_log_.DeviceState(Name(device));
    EXPECT_TRUE(state.has_value()) << "no START line for " << Name(device);
    return state.value_or(devlink::SwitcherAllData{});
}

}  // namespace lab
