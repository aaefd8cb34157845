// The broadcast search against the simulated devices.
#include <set>

#include "lab_fixture.h"

namespace lab {
namespace {

using LabSearch = LabTest;

TEST_F(LabSearch, FindsEveryDeviceWithItsNameAndAddress) {
    const devlink::SearchResult result = link_.SearchDevices();
    const std::vector<std::string> entries = testing_support::ListedDevices(link_);

    std::set<std::string> expected_entries;
    for (std::size_t i = 0; i < DeviceCount(); ++i) {
        expected_entries.insert(Name(i) + "_" + Ip(i));
    }
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), expected_entries);
    EXPECT_EQ(entries.size(), DeviceCount());
    ASSERT_EQ(link_.device_count(), DeviceCount());
    EXPECT_EQ(link_.chosen_index(), 0);
    EXPECT_EQ(result.found, DeviceCount());
    EXPECT_FALSE(link_.socket_open());

    for (std::size_t entry = 0; entry < DeviceCount(); ++entry) {
        const devlink::DeviceRecord& found = link_.device_table()[entry];
        const std::string ip(devlink::IpTextOf(found));
        SCOPED_TRACE(ip);
        std::size_t device = DeviceCount();
        for (std::size_t i = 0; i < DeviceCount(); ++i) {
            if (Ip(i) == ip) device = i;
        }
        ASSERT_LT(device, DeviceCount()) << "a record for an address no device holds";
        EXPECT_EQ(entries[entry], Name(device) + "_" + ip);
        const auto expected = sim_log_.DeviceRecordOf(Name(device), ip);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(found.devType, expected->devType);
        EXPECT_EQ(found.devId, expected->devId);
        EXPECT_EQ(found.devVariant, expected->devVariant);
        EXPECT_TRUE(devlink::IsPanelDevice(found));
    }
}

}  // namespace
}  // namespace lab
