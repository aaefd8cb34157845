// The states wanted that wait for their read: bounded, every one answered
// once the read decides, and none answered to an owner that has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/show_control_intake.h"
#include "bridge_fixture.h"

namespace {

using namespace testing_support;

// The word 1 asks for a state and not for the key, so the request cannot be decided until a read
// tells whether the key is needed.
bridge::ShowRequest FtbOnFromTheWeb() {
    return bridge::RequestOfWords({"ftb", "1"}, "10.77.0.7");
}

TEST(IntakeWaits, AreBoundedAndAllAnsweredByTheReadThatDecides) {
    net::FakeSystem system;
    RecordingHost host;
    bridge::ShowControlIntake intake(system, host, [](std::string_view) {});
    std::vector<int> statuses;
    const auto answered = [&statuses](const bridge::IntakeAnswer& answer) {
        statuses.push_back(answer.status);
    };
    // Fills the waiting list exactly to its bound; an answer given this early would show in
    // statuses.
    for (std::size_t i = 0; i < bridge::kMaxWaitingStates; ++i) {
        intake.Take(FtbOnFromTheWeb(), answered);
    }
    EXPECT_TRUE(statuses.empty()) << "each waits for the read";
    // The refusal comes from within Take, without any read, and leaves those already waiting in
    // place.
    intake.Take(FtbOnFromTheWeb(), answered);
    ASSERT_EQ(statuses, std::vector<int>{503}) << "one past the bound";

    // Cleared so that the 503 is not counted among the answers the read gives.
    statuses.clear();
    // One read answers each waiting request with 202, though the host is asked for a single key: a
    // second FTB would undo the first.
    intake.OnStateRead(kTaken, State(1, 2));
    EXPECT_EQ(statuses, std::vector<int>(bridge::kMaxWaitingStates, 202));
    EXPECT_EQ(host.requests.size(), 1u) << "one key for them all";

    statuses.clear();
    intake.Take(FtbOnFromTheWeb(), answered);
    EXPECT_TRUE(statuses.empty()) << "room again once they were answered";
}

TEST(IntakeWaits, AnOwnerWithdrawnIsAnsweredNothing) {
    net::FakeSystem system;
    RecordingHost host;
    bridge::ShowControlIntake intake(system, host, [](std::string_view) {});
    int gone_answers = 0;
    int staying_answers = 0;
    // Both hold 0, so only their addresses can tell the two owners apart.
    const int gone = 0;
    const int staying = 0;
    intake.Take(
        FtbOnFromTheWeb(), [&](const bridge::IntakeAnswer&) { ++gone_answers; }, &gone);
    intake.Take(
        FtbOnFromTheWeb(), [&](const bridge::IntakeAnswer&) { ++staying_answers; }, &staying);
    // Withdrawn before the read, which must then pass over this owner's callback and still answer
    // the other one.
    intake.Withdraw(&gone);
    intake.OnStateRead(kTaken, State(1, 2));
    EXPECT_EQ(gone_answers, 0);
    EXPECT_EQ(staying_answers, 1);
}

}  // namespace
