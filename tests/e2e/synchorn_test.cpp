// SYNCHORN after the switcher changed by itself: the panel does not poll,
// the next read shows the change.
#include <signal.h>

#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2eSynchorn = E2eTest;

TEST_F(E2eSynchorn, ShowsTheSwapTheSwitcherMadeByItself) {
    SearchAndOpenFirstPanel();
    const devlink::SwitcherAllData before = SimState(0);
    ASSERT_NE(before.pgmCh, before.pvwCh);
    // Taken before the signal, so that an earlier advance in the log cannot satisfy the wait.
    const std::size_t advances = sim_log_.Count(" ADVANCE ");

    ASSERT_EQ(::kill(lab::Lab().sim_pid, SIGUSR1), 0);
    ASSERT_TRUE(sim_log_.WaitForMore(" ADVANCE ", advances)) << "the simulator did not swap";
    ASSERT_EQ(SimState(0).pgmCh, before.pvwCh);
    // The switcher has already swapped, yet the old program key must still be red: this shows that
    // the panel did not follow by itself.
    ExpectLamps({{layout::SourceKey(layout::kPgmKeys, before.pgmCh), Lamp::kRed}});

    ASSERT_TRUE(Click(layout::kSynchorn.rect.Centre()));

    // The first state read came from opening the panel, so the one SYNCHORN causes is the second,
    // at index 1.
    ASSERT_TRUE(WaitForReceived(devlink::CMD_READ_STATE, 2)) << "SYNCHORN read no state";
    EXPECT_EQ(Received(devlink::CMD_READ_STATE)[1].to, Ip(0));
    EXPECT_TRUE(WaitForTrace("m_p_glo_main_set_or_get_dlg->m_switcher_all_data.pgmCh = " +
                             std::to_string(before.pvwCh) + " \n"));
    // The expected state differs from the old one only in the swapped sources.
    devlink::SwitcherAllData swapped = before;
    std::swap(swapped.pgmCh, swapped.pvwCh);
    ExpectLampsOf(swapped);
}

}  // namespace
}  // namespace e2e
