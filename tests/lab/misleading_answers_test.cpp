// Datagrams that look like answers but are not: another code first, a copy
// from another host first, junk first, a failure status. The link must take
// only the device's real answer.
#include "fault_plan.h"
#include "lab_fixture.h"

namespace lab {
namespace {

class Misleading : public LabTest {
  protected:
    // An acknowledged command and a state read against device 0; the value
    // the device reports must be the one stored.
    void ExpectRealAnswers(std::uint8_t status) {
        SelectDevice(0);
        const auto ack = link_.SendAckedCommand(devlink::CMD_PIP_BOR_WIDTH, std::uint8_t{6});
        ASSERT_TRUE(ack.has_value());
        EXPECT_EQ(ack->status, status);
        EXPECT_EQ(ack->value_low, 6);
        EXPECT_EQ(link_.record().PIP_Bor_Width, 6);
        EXPECT_EQ(trace_.Count(status == 0 ? "send ok \n" : "send error \n"), 1);

        devlink::LinkTestAccess::State(link_).m_switcher_all_data = {};
        ASSERT_TRUE(link_.ReadState());
        EXPECT_EQ(link_.record(), SimState(0));
        EXPECT_NE(link_.record().pgmCh, sim::kDecoyByte);
    }
};

using LabWrongCodeFirst = Misleading;
using LabOtherAddressFirst = Misleading;
using LabErrorStatus = Misleading;
using LabJunkFirst = Misleading;

// The helper waits twice, once for the acknowledgement and once for the state, and the two waits
// word their skip message differently, so each text must appear once.
TEST_F(LabWrongCodeFirst, EachWaitSkipsOneDatagram) {
    ExpectRealAnswers(0);
    EXPECT_EQ(trace_.Count("the cmd is not right \n"), 1);
    // The literal is split because the c of "continue" is a hex digit and would otherwise be read
    // as part of the \x8C escape.
    EXPECT_EQ(trace_.Count("the cmd is not right\xEF\xBC\x8C"
                           "continue \n"),
              1);
    EXPECT_EQ(trace_.Count("rev sucess \n"), 2);
}

TEST_F(LabOtherAddressFirst, CopiesFromAnotherHostAreIgnoredUnseen) {
    ExpectRealAnswers(0);
    // No wrong-code message may appear: the copies must be discarded by sender before their code
    // is looked at.
    EXPECT_EQ(trace_.Count("the cmd is not right \n"), 0);
    EXPECT_EQ(trace_.Count("rev sucess \n"), 1);
    EXPECT_GE(sim_log_.Count(" kind=other-address from=" + Lab().other_host_ip + " "), 2u);
}

// Status 1 changes the trace to "send error", yet the reported width 6 must still reach the
// record.
TEST_F(LabErrorStatus, FailedAcknowledgementStillStoresItsValue) {
    ExpectRealAnswers(1);
}

TEST_F(LabJunkFirst, RealAnswerIsFoundBehindTheJunk) {
    ExpectRealAnswers(0);
    EXPECT_GE(sim_log_.Count(" kind=junk "), 2u);
}

TEST_F(LabJunkFirst, SearchStillFindsEveryDevice) {
    link_.SearchDevices();
    EXPECT_EQ(link_.device_count(), DeviceCount());
}

using LabJunkFlood = LabTest;

TEST_F(LabJunkFlood, WaitEndsWithoutAnAnswer) {
    SelectDevice(0);
    devlink::LinkTestAccess::State(link_).m_switcher_all_data.PIP_Bor_Width = 4;
    const std::size_t junk = sim_log_.Count(" kind=junk ");
    EXPECT_FALSE(link_.SendAckedCommand(devlink::CMD_PIP_BOR_WIDTH, std::uint8_t{6}).has_value());
    EXPECT_EQ(trace_.Count("wait time over \n"), 1);
    EXPECT_EQ(trace_.Count("send ok \n") + trace_.Count("send error \n"), 0);
    EXPECT_EQ(link_.record().PIP_Bor_Width, 4);
    EXPECT_FALSE(link_.socket_open());
    EXPECT_GT(sim_log_.Count(" kind=junk "), junk) << "no flood was sent";
}

TEST_F(LabJunkFlood, SearchRecordsNothingFromJunk) {
    link_.SearchDevices();
    EXPECT_TRUE(testing_support::ListedDevices(link_).empty());
    EXPECT_EQ(link_.device_count(), 0);
}

}  // namespace
}  // namespace lab
