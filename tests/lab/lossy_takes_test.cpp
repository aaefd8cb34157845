// Takes over real UDP to a simulator that loses a fifth of the datagrams each
// way: with every take confirmed, 200 mixed PGM, PVW and CUT takes all end on
// the switcher, and none is told as lost.

#include "lab_fixture.h"
#include "mixed_takes.h"
#include "session/take_confirmation.h"
#include "session_test_access.h"

namespace lab {
namespace {

using LabLossyTakes = LabTest;

TEST_F(LabLossyTakes, TwoHundredMixedTakesAllEndOnTheSwitcher) {
    session::SwitcherSession session(system_, windows_);
    SelectDeviceAt(session::SessionTestAccess::Link(session), 0, Ip(0));
    std::vector<std::string> reports;
    session::TakeConfirmation confirmation(
        session, [&reports](const session::Unconfirmed& take) { reports.push_back(take.text); });
    confirmation.SetEnabled(true);
    // What the switcher holds, read until a reply comes through the loss.
    for (int i = 0; i < 20 && session.Read() != devlink::StateRead::kTaken; ++i) {
    }
    session::MixedTakes mixed(session.record().pgmCh, session.record().pvwCh);
    int ended_on_switcher = 0;
    constexpr int kTakes = 200;
    for (int take = 0; take < kTakes; ++take) {
        mixed.SendNext(session);
        if (take % 2 == 0) trace_.Clear();
        for (int turn = 0; turn < 100 && session.RunNext(); ++turn) {
        }
        ASSERT_TRUE(confirmation.idle()) << "take " << take;
        const devlink::SwitcherAllData on_air = SimState(0);
        if (mixed.Holds(on_air.pgmCh, on_air.pvwCh)) {
            ++ended_on_switcher;
        } else {
            std::string traced;
            for (const std::string& line : trace_.lines()) {
                if (line.starts_with("confirm:") || line.starts_with("wait time") ||
                    line.find(".pgmCh") != std::string::npos ||
                    line.find(".pvwCh") != std::string::npos) {
                    traced += line;
                }
            }
            ADD_FAILURE() << traced << "take " << take << ": switcher has " << int(on_air.pgmCh)
                          << "/" << int(on_air.pvwCh) << ", the operator asked for "
                          << int(mixed.program()) << "/" << int(mixed.preview());
            mixed.StartFrom(on_air.pgmCh, on_air.pvwCh);
        }
    }
    EXPECT_EQ(ended_on_switcher, kTakes);
    EXPECT_TRUE(reports.empty()) << reports.size() << " told as lost, the first " << reports[0];
    EXPECT_GT(sim_log_.Count("(reply lost)"), 0u) << "the loss was on";
}

}  // namespace
}  // namespace lab
