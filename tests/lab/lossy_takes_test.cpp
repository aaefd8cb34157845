// Takes over real UDP to a simulator that loses a fifth of the datagrams each
// way: with every take confirmed, 200 mixed PGM, PVW and CUT takes all end on
// the switcher, and none is told as lost.

#include "confirmed_session.h"
#include "mixed_takes.h"

namespace lab {
namespace {

using LabLossyTakes = LabConfirmedSession;

TEST_F(LabLossyTakes, TwoHundredMixedTakesAllEndOnTheSwitcher) {
    ASSERT_TRUE(ReadUntilTaken());
    session::MixedTakes mixed(session_.record().pgmCh, session_.record().pvwCh);
    int ended_on_switcher = 0;
    constexpr int kTakes = 200;
    for (int take = 0; take < kTakes; ++take) {
        mixed.SendNext(session_);
        if (take % 2 == 0) trace_.Clear();
        RunQueue();
        ASSERT_TRUE(session_.takes_settled()) << "take " << take;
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
    EXPECT_TRUE(reports_.empty()) << reports_.size() << " told as lost, the first " << reports_[0];
    EXPECT_GT(sim_log_.Count("(reply lost)"), 0u) << "the loss was on";
}

}  // namespace
}  // namespace lab
