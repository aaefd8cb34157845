// The simulator's front panel changes a running switcher from outside: the
// link's next state read shows the change, and a silenced device answers
// nothing until it is told to speak again.
#include "lab_fixture.h"

namespace lab {
namespace {

using LabFrontPanel = LabTest;

TEST_F(LabFrontPanel, CommandsForOneDeviceChangeOnlyIt) {
    ASSERT_GE(DeviceCount(), 2u);
    const devlink::SwitcherAllData first_before = SimState(0);
    UseFrontPanel("device " + Name(1) + "\nset AudioVol1 33\npgm bar\nftb\ndevice all\n",
                  " PANEL commands now change every device");

    SelectDevice(1);
    ASSERT_TRUE(link_.ReadState());
    EXPECT_EQ(link_.record().AudioVol1, 33);
    EXPECT_EQ(link_.record().pgmCh, 9);
    EXPECT_EQ(link_.record().FTB, 1);
    EXPECT_EQ(link_.record(), SimState(1));

    SelectDevice(0);
    ASSERT_TRUE(link_.ReadState());
    EXPECT_EQ(link_.record(), first_before);
}

TEST_F(LabFrontPanel, ABadLineIsLoggedAndTheNextOneTaken) {
    UseFrontPanel("pgm 7\n\x1b]0;title\x07\npvw 4\n", " PANEL device=" + Name(0) + " pvw 4");
    EXPECT_EQ(sim_log_.Count("PANEL ignored, pgm takes one source"), 1u);
    EXPECT_EQ(sim_log_.Count("PANEL ignored, unknown command: \"\\x1b]0;title\\x07\""), 1u);
    SelectDevice(0);
    ASSERT_TRUE(link_.ReadState());
    EXPECT_EQ(link_.record().pvwCh, 4);
}

TEST_F(LabFrontPanel, ASilentDeviceAnswersNothingUntilItSpeaksAgain) {
    SelectDevice(0);
    UseFrontPanel("device " + Name(0) + "\nsilent on\n", " PANEL device=" + Name(0) + " silent on");
    const std::size_t dropped = sim_log_.Count(" DROP device=" + Name(0));
    EXPECT_FALSE(link_.ReadState());
    EXPECT_GT(sim_log_.Count(" DROP device=" + Name(0)), dropped);

    UseFrontPanel("silent off\ndevice all\n", " PANEL commands now change every device");
    EXPECT_TRUE(link_.ReadState());
    EXPECT_EQ(link_.record(), SimState(0));
}

}  // namespace
}  // namespace lab
