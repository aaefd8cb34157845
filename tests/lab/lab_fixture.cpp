#include "lab_fixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace lab {

void LabTest::SelectDeviceAt(devlink::DeviceLink& link, std::size_t device, const std::string& ip) {
    const auto record = sim_log_.DeviceRecordOf(Name(device), ip);
    ASSERT_TRUE(record.has_value()) << "no START line for " << Name(device);
    devlink::LinkState& state = devlink::LinkTestAccess::State(link);
    state.m_device_table = {};
    state.m_device_table[0] = *record;
    state.m_device_count = 1;
    state.m_device_index = 0;
}

devlink::SwitcherAllData LabTest::SimState(std::size_t device) const {
    const auto state = sim_log_.DeviceState(Name(device));
    EXPECT_TRUE(state.has_value()) << "no START line for " << Name(device);
    return state.value_or(devlink::SwitcherAllData{});
}

void LabTest::UseFrontPanel(const std::string& lines, const std::string& fragment) {
    const std::size_t seen = sim_log_.Count(fragment);
    // Without a reader, a non-blocking open for writing fails at once instead of hanging the test.
    // The earlier count lets the wait recognise a new log line.
    const int fifo = ::open(Lab().sim_control.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifo, 0) << "no simulator reads the front panel " << Lab().sim_control;
    const ssize_t written = ::write(fifo, lines.data(), lines.size());
    ::close(fifo);
    ASSERT_EQ(written, static_cast<ssize_t>(lines.size()));
    ASSERT_TRUE(sim_log_.WaitForMore(fragment, seen)) << "the front panel did not take " << lines;
}

}  // namespace lab
