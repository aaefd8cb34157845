// The bridge's targets and options, and the small helpers that bound its log.
#include "bridge_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_budget.h"
#include "shown_text.h"

namespace {

TEST(BridgeOptions, TargetsAreAnAddressAndAPort) {
    EXPECT_EQ(bridge::ParseTarget("10.77.0.1:9001"), (net::Endpoint{0x0A4D0001, 9001}));
    EXPECT_EQ(bridge::ParseTarget("127.0.0.1:65535"), (net::Endpoint{0x7F000001, 65535}));
    for (const char* bad : {"10.77.0.1", "10.77.0.1:", "10.77.0.1:0", "10.77.0.1:65536",
                            "10.77.0.1:90x", "10.77.0.1:-1", "0.0.0.0:9000", "host:9000", ":9000",
                            "10.77.0.1:9000:1", "10.77.0.300:9000", ""}) {
        EXPECT_EQ(bridge::ParseTarget(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(bridge::FormatEndpoint({0x0A4D0001, 9001}), "10.77.0.1:9001");
}

TEST(BridgeOptions, Checked) {
    EXPECT_EQ(bridge::CheckOptions({}), std::nullopt);
    bridge::BridgeOptions off;
    off.follow_ms = 0;
    EXPECT_EQ(bridge::CheckOptions(off), std::nullopt);

    std::vector<bridge::BridgeOptions> bad(6);
    bad[0].osc_port = 0;
    bad[1].osc_port = 7000;
    bad[2].follow_ms = bridge::kMinFollowMs - 1;
    bad[3].follow_ms = bridge::kMaxFollowMs + 1;
    bad[4].tsl.assign(bridge::kMaxTargets + 1, net::Endpoint{0x7F000001, 9100});
    bad[5].feedback = {net::Endpoint{0x7F000101, bridge::kDefaultOscPort}};
    for (const bridge::BridgeOptions& options : bad) {
        EXPECT_NE(bridge::CheckOptions(options), std::nullopt);
    }
}

TEST(BridgeOptions, OnlyLoopbackOnTheBridgesOwnPortFeedsBackIn) {
    EXPECT_TRUE(bridge::IsOwnOscPort({0x7F000001, 9000}, 9000));
    EXPECT_TRUE(bridge::IsOwnOscPort({0x7FFFFFFE, 9000}, 9000));
    EXPECT_FALSE(bridge::IsOwnOscPort({0x7F000001, 9001}, 9000));
    EXPECT_FALSE(bridge::IsOwnOscPort({0x0A4D0001, 9000}, 9000)) << "another host's port 9000";
    EXPECT_FALSE(bridge::IsOwnOscPort({0x80000001, 9000}, 9000));
}

TEST(LogBudget, LinesPastTheLimitAreCountedAndReportedOnce) {
    bridge::LogBudget budget(3);
    int written = 0;
    for (int i = 0; i < 10; ++i) written += budget.Take(100) ? 1 : 0;
    EXPECT_EQ(written, 3);
    EXPECT_EQ(budget.TakeHeldBack(500), 0u) << "reported once the second is over";
    EXPECT_EQ(budget.TakeHeldBack(1100), 7u);
    EXPECT_EQ(budget.TakeHeldBack(1200), 0u);
    EXPECT_TRUE(budget.Take(1200)) << "a new second has a new budget";
}

TEST(LogBudget, SecondsCountAcrossTheTicksWrap) {
    bridge::LogBudget budget(1);
    EXPECT_TRUE(budget.Take(0xFFFFFF00u));
    EXPECT_FALSE(budget.Take(0xFFFFFFF0u));
    EXPECT_FALSE(budget.Take(100)) << "only 356 ms later";
    EXPECT_TRUE(budget.Take(0x0400));
}

TEST(ShownText, ControlBytesEscapedAndLongTextCut) {
    EXPECT_EQ(bridge::ShownText("/vaz/pgm"), "/vaz/pgm");
    EXPECT_EQ(bridge::ShownText("\x1b]52;c;x\x07\\\xff"), "\\x1b]52;c;x\\x07\\\\\\xff");
    EXPECT_EQ(bridge::ShownText("Caf\xc3\xa9 \xc2\x9b"), "Caf\xc3\xa9 \\x9b");
    EXPECT_EQ(bridge::ShownText(std::string(100, 'a'), 10), std::string(10, 'a') + "...");
}

}  // namespace
