// A CUT pressed while an AUTO still runs, against the simulator's own AUTO
// timing: the switcher ends the transition on the CUT, and the take
// confirmation must take that as done, never put the picture before the
// AUTO back on air.

#include "confirmed_session.h"

namespace lab {
namespace {

using LabCutDuringAuto = LabConfirmedSession;

TEST_F(LabCutDuringAuto, TheCutEndsTheTransitionAndNothingPutsTheOldPictureBack) {
    ASSERT_TRUE(ReadUntilTaken());
    const devlink::SwitcherAllData start = session_.record();

    session_.Send({devlink::CMD_AUTO, std::nullopt});  // runs for two seconds
    RunQueue();
    system_.SleepMs(500);
    session_.Send({devlink::CMD_CUT, std::nullopt});
    RunQueue();
    // Following's reads, past the end the AUTO would have had.
    for (int i = 0; i < 15; ++i) {
        system_.SleepMs(200);
        session_.AskRead();
        RunQueue();
    }

    const devlink::SwitcherAllData on_air = SimState(0);
    EXPECT_EQ(on_air.pgmCh, start.pvwCh) << "one transition: the preview went on air";
    EXPECT_EQ(on_air.pvwCh, start.pgmCh);
    EXPECT_EQ(trace_.Count("confirm: CUT lost, setting PGM and PVW \n"), 0);
    EXPECT_TRUE(session_.takes_settled());
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace lab
