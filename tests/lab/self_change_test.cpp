// The device changes by itself (an AUTO running out, its own panel), and the
// next state read shows it.
#include <csignal>

#include "lab_fixture.h"

namespace lab {
namespace {

using LabSelfChange = LabTest;

TEST_F(LabSelfChange, AutoSwapsTheBusesWhenItsRateHasRun) {
    SelectDevice(0);
    ASSERT_TRUE(link_.ReadState());
    const devlink::SwitcherAllData before = link_.record();
    const std::string ended = " NOTE device=" + Name(0) + " AUTO ended";
    const std::size_t seen = sim_log_.Count(ended);

    link_.SendCommand(devlink::CMD_AUTO);
    ASSERT_TRUE(sim_log_.WaitForMore(ended, seen)) << "the AUTO never ended";

    ASSERT_TRUE(link_.ReadState());
    EXPECT_EQ(link_.record().pgmCh, before.pvwCh);
    EXPECT_EQ(link_.record().pvwCh, before.pgmCh);
}

TEST_F(LabSelfChange, SignalSwapsEveryDeviceAndTheStateReadSeesIt) {
    std::vector<devlink::SwitcherAllData> before;
    for (std::size_t i = 0; i < DeviceCount(); ++i) before.push_back(SimState(i));
    const std::size_t advances = sim_log_.Count(" ADVANCE ");

    ASSERT_EQ(::kill(Lab().sim_pid, SIGUSR1), 0);
    ASSERT_TRUE(sim_log_.WaitForMore(" ADVANCE ", advances))
        << "the simulator did not take the signal";

    for (std::size_t i = 0; i < DeviceCount(); ++i) {
        SCOPED_TRACE(Name(i));
        SelectDevice(i);
        ASSERT_TRUE(link_.ReadState());
        devlink::SwitcherAllData expected = before[i];
        std::swap(expected.pgmCh, expected.pvwCh);
        EXPECT_EQ(link_.record(), expected);
    }
}

}  // namespace
}  // namespace lab
