// The address change moves a simulated device; the next search finds it at
// its new address.
#include <array>
#include <set>

#include "lab_fixture.h"
#include "link/frame.h"
#include "net/ipv4_text.h"

namespace lab {
namespace {

using LabAddressChange = LabTest;

TEST_F(LabAddressChange, DeviceAnswersAtItsNewAddress) {
    const auto spare = net::ParseIpv4(Lab().spare_ip);
    ASSERT_TRUE(spare.has_value());
    SelectDevice(0);
    std::array<std::uint8_t, devlink::kSetIpPayloadLength> payload{};
    // The parsed address is a number with its first octet in the top byte, so 0x0A0B0C0D fills the
    // payload as 0A, 0B, 0C, 0D.
    payload[0] = static_cast<std::uint8_t>(*spare >> 24);
    payload[1] = static_cast<std::uint8_t>(*spare >> 16);
    payload[2] = static_cast<std::uint8_t>(*spare >> 8);
    payload[3] = static_cast<std::uint8_t>(*spare);
    // Counted before the command goes out, so the wait below cannot be satisfied by an older
    // address line.
    const std::size_t moves = sim_log_.Count(" ADDRESS device=" + Name(0) + " ");

    EXPECT_EQ(link_.SendCommand(devlink::BuildSetIpRequest(link_.SelectedDevice(), payload)),
              static_cast<int>(devlink::kSetIpFrameLength));
    ASSERT_TRUE(sim_log_.WaitForMore(" ADDRESS device=" + Name(0) + " ", moves));

    link_.SearchDevices();
    // Only device 0 is expected at the spare address. Sets are compared because the order of the
    // replies does not matter.
    std::set<std::string> expected = {Name(0) + "_" + Lab().spare_ip};
    for (std::size_t i = 1; i < DeviceCount(); ++i) expected.insert(Name(i) + "_" + Ip(i));
    const std::vector<std::string> entries = testing_support::ListedDevices(link_);
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), expected);

    SelectDeviceAt(0, Lab().spare_ip);
    EXPECT_TRUE(link_.ReadState());
    // Clearing the trace leaves only the failed read at the old address to be counted.
    trace_.Clear();
    SelectDevice(0);  // the old address
    EXPECT_FALSE(link_.ReadState());
    EXPECT_EQ(trace_.Count("wait time over \n"), 1);
}

}  // namespace
}  // namespace lab
