// A CUT pressed while an AUTO still runs, against the simulator's own AUTO
// timing: the switcher ends the transition on the CUT, and the take
// confirmation must take that as done, never put the picture before the
// AUTO back on air.

#include "lab_fixture.h"
#include "session/take_confirmation.h"
#include "session_test_access.h"

namespace lab {
namespace {

using LabCutDuringAuto = LabTest;

TEST_F(LabCutDuringAuto, TheCutEndsTheTransitionAndNothingPutsTheOldPictureBack) {
    session::SwitcherSession session(system_, windows_);
    SelectDeviceAt(session::SessionTestAccess::Link(session), 0, Ip(0));
    std::vector<std::string> reports;
    session::TakeConfirmation confirmation(
        session, [&reports](const session::Unconfirmed& take) { reports.push_back(take.text); });
    confirmation.SetEnabled(true);
    ASSERT_EQ(session.Read(), devlink::StateRead::kTaken);
    const devlink::SwitcherAllData start = session.record();
    const auto run_queue = [&session] {
        for (int turn = 0; turn < 100 && session.RunNext(); ++turn) {
        }
    };

    session.Send({devlink::CMD_AUTO, std::nullopt});  // runs for two seconds
    run_queue();
    system_.SleepMs(500);
    session.Send({devlink::CMD_CUT, std::nullopt});
    run_queue();
    // Following's reads, past the end the AUTO would have had.
    for (int i = 0; i < 15; ++i) {
        system_.SleepMs(200);
        session.AskRead();
        run_queue();
    }

    const devlink::SwitcherAllData on_air = SimState(0);
    EXPECT_EQ(on_air.pgmCh, start.pvwCh) << "one transition: the preview went on air";
    EXPECT_EQ(on_air.pvwCh, start.pgmCh);
    EXPECT_EQ(trace_.Count("confirm: CUT lost, setting PGM and PVW \n"), 0);
    EXPECT_TRUE(confirmation.idle());
    EXPECT_TRUE(reports.empty()) << reports.front();
}

}  // namespace
}  // namespace lab
