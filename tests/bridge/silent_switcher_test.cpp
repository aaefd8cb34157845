// A switcher the bridge follows stops answering: the log says why, once for
// each silence, in the connection doctor's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/session_bridge.h"
#include "fake_switcher.h"
#include "link_harness.h"

namespace {

// Drives a real session and bridge over a fake network through answer, silence, answer, silence,
// and counts the doctor's lines after each step.
TEST(SilentSwitcher, TheLogSaysWhyOnceForEachSilence) {
    net::FakeSystem system;
    testing_support::FakeSwitchers switchers{system};
    switchers.Add(testing_support::FakeSwitcher("6284", testing_support::kDeviceA, {0x42, 1, 0}));
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{system, windows};
    ASSERT_EQ(session.Search().found, 1u);
    session.Choose(0);
    std::vector<std::string> log;
    bridge::SessionIntake intake(session,
                                 [&log](std::string_view line) { log.emplace_back(line); });
    bridge::SessionBridge bridge(intake, {},
                                 [&log](std::string_view line) { log.emplace_back(line); });
    // Counts over the whole log, which is never cleared, so the totals add up: 0, then 1, then 2.
    const auto told = [&log] {
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.starts_with(
                "doctor: silent: 6284 (10.77.0.11) has not answered a state read since ");
        });
    };
    // A read that is answered comes first, so that the silence has a last answer to be counted
    // from.
    ASSERT_EQ(session.Read(), devlink::StateRead::kTaken);
    EXPECT_EQ(told(), 0);
    switchers.at(0).answers_state = false;
    session.Read();
    session.Read();
    EXPECT_EQ(told(), 1) << "once for the silence, not for each read";
    switchers.at(0).answers_state = true;
    // This answered read ends the first silence. Without it the next unanswered read would belong
    // to the same silence and the count would stay at 1.
    session.Read();
    switchers.at(0).answers_state = false;
    session.Read();
    EXPECT_EQ(told(), 2);
}

}  // namespace
