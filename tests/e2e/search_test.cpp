// SCANNING and the device list: both simulated switchers are listed, the
// first one's panel opens, and choosing the second gives a panel that shows
// the second one's state.
#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2eSearch = E2eTest;

TEST_F(E2eSearch, ListsBothSwitchersAndOpensThePanelOfTheFirst) {
    ASSERT_EQ(lab::Lab().device_names.size(), 2u) << "the scenarios expect two switchers";
    const devlink::SwitcherAllData first = SimState(0);

    SearchAndOpenFirstPanel();

    const std::vector<ReceivedFrame> searches = Received(devlink::CMD_SEARCH);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].to, "255.255.255.255");
    const std::vector<ReceivedFrame> reads = Received(devlink::CMD_READ_STATE);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].to, Ip(0));
    EXPECT_EQ(trace_.Count("m_p_glo_main_set_or_get_dlg->m_switcher_all_data.pgmCh = " +
                           std::to_string(first.pgmCh) + " \n"),
              1u);
    EXPECT_EQ(trace_.Count("m_p_glo_main_set_or_get_dlg->m_switcher_all_data.pvwCh = " +
                           std::to_string(first.pvwCh) + " \n"),
              1u);

    // The second of two entries is the second switcher.
    ChooseInList(layout::kDeviceList, 1, 2);
    ASSERT_TRUE(WaitForReceived(devlink::CMD_READ_STATE, 2)) << "no state read after the choice";
    EXPECT_EQ(Received(devlink::CMD_READ_STATE)[1].to, Ip(1));
    EXPECT_EQ(trace_.Count("m_device_index = 1 \n"), 1u);
}

TEST_F(E2eSearch, TheSecondSwitcherChosenInTheListShowsItsOwnState) {
    SearchAndOpenFirstPanel();
    // Make the two differ first: a program source on the first switcher
    // that the second does not have on program.
    const devlink::SwitcherAllData second = SimState(1);
    std::uint8_t source = 0;
    for (std::uint8_t candidate : layout::kSources) {
        if (candidate != second.pgmCh && candidate != SimState(0).pgmCh) source = candidate;
    }
    ASSERT_TRUE(Click(layout::SourceKey(layout::kPgmKeys, source).rect.Centre()));
    ASSERT_TRUE(WaitUntil([&] { return SimState(0).pgmCh == source; }));
    ExpectLamps({{layout::SourceKey(layout::kPgmKeys, source), Lamp::kRed}});

    ChooseInList(layout::kDeviceList, 1, 2);

    ASSERT_TRUE(WaitForReceived(devlink::CMD_READ_STATE, 2)) << "no state read after the choice";
    const std::vector<ReceivedFrame> reads = Received(devlink::CMD_READ_STATE);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].to, Ip(1));
    ExpectLampsOf(second);
    EXPECT_EQ(SimState(1), second) << "the choice changed the second switcher";
    EXPECT_EQ(SimState(0).pgmCh, source);
}

}  // namespace
}  // namespace e2e
