// The state read returns what the simulated device holds.
#include "lab_fixture.h"

namespace lab {
namespace {

using LabStateRead = LabTest;

TEST_F(LabStateRead, ReturnsEachDevicesOwnState) {
    for (std::size_t device = 0; device < DeviceCount(); ++device) {
        SCOPED_TRACE(Name(device));
        SelectDevice(device);
        devlink::LinkTestAccess::State(link_).m_switcher_all_data = {};
        trace_.Clear();
        ASSERT_TRUE(link_.ReadState());
        EXPECT_EQ(link_.record(), SimState(device));
        EXPECT_EQ(trace_.Count("rev sucess \n"), 1);
        EXPECT_EQ(trace_.Count("m_p_glo_main_set_or_get_dlg->m_switcher_all_data.pgmCh = " +
                               std::to_string(SimState(device).pgmCh) + " \n"),
                  1);
        EXPECT_FALSE(link_.socket_open());
    }
}

TEST_F(LabStateRead, ReadsThePositionHighByteFirst) {
    SelectDevice(0);
    ASSERT_TRUE(link_.SendAckedCommand(devlink::CMD_PIP_SIZE, std::uint8_t{0}).has_value());
    ASSERT_TRUE(link_.SendAckedPosition(devlink::CMD_PIP_X, 0x0123).has_value());
    devlink::LinkTestAccess::State(link_).m_switcher_all_data = {};
    ASSERT_TRUE(link_.ReadState());
    EXPECT_EQ(link_.record().PIP_Rect_X_H, 0x01);
    EXPECT_EQ(link_.record().PIP_Rect_X_L, 0x23);
}

}  // namespace
}  // namespace lab
