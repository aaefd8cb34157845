// A device that receives but never answers.
#include "lab_fixture.h"

namespace lab {
namespace {

using LabSilent = LabTest;

// A recognisable record: if a failed exchange cleared it or wrote a reply over it, the comparison
// would show the difference.
devlink::SwitcherAllData Sentinel() {
    devlink::SwitcherAllData state;
    state.pgmCh = 4;
    state.PIP_Bor_Width = 6;
    state.outputReso = 13;
    return state;
}

TEST_F(LabSilent, SearchFindsNoDevice) {
    const std::size_t received = sim_log_.Count(" RX ");
    link_.SearchDevices();
    EXPECT_TRUE(testing_support::ListedDevices(link_).empty());
    EXPECT_EQ(link_.chosen_index(), -1);
    EXPECT_EQ(link_.device_count(), 0);
    EXPECT_GT(sim_log_.Count(" RX "), received) << "the search never reached the device";
}

TEST_F(LabSilent, StateReadEndsInWaitTimeOverAndKeepsTheRecord) {
    SelectDevice(0);
    devlink::LinkTestAccess::State(link_).m_switcher_all_data = Sentinel();
    EXPECT_FALSE(link_.ReadState());
    EXPECT_EQ(trace_.Count("wait time over \n"), 1);
    EXPECT_EQ(trace_.Count("rev sucess \n"), 0);
    EXPECT_EQ(link_.record(), Sentinel());
    EXPECT_FALSE(link_.socket_open());
}

TEST_F(LabSilent, AcknowledgedCommandEndsInWaitTimeOverAndKeepsTheRecord) {
    SelectDevice(0);
    devlink::LinkTestAccess::State(link_).m_switcher_all_data = Sentinel();
    const std::size_t received = sim_log_.Count(" RX ");
    EXPECT_FALSE(link_.SendAckedCommand(devlink::CMD_PIP_BOR_WIDTH, std::uint8_t{3}).has_value());
    EXPECT_EQ(trace_.Count("wait time over \n"), 1);
    EXPECT_EQ(link_.record(), Sentinel());
    EXPECT_FALSE(link_.socket_open());
    EXPECT_GT(sim_log_.Count(" RX "), received);
    EXPECT_EQ(SimState(0).PIP_Bor_Width, 3) << "the device took the command without answering";
}

}  // namespace
}  // namespace lab
