// The bridge's targets and options, and the small helpers that bound its log.
#include "bridge/bridge_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bounded_log.h"
#include "bridge/log_budget.h"
#include "bridge/shown_text.h"
#include "bridge/target_rules.h"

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

// CheckWebPin returns the objection, so nullopt means the PIN is accepted. Lengths 4 and 32 pass
// while 3 and 33 fail, which pins both ends of the range.
TEST(BridgeOptions, AWebPinIsFourToThirtyTwoLettersAndDigits) {
    for (const std::string& good :
         {std::string("4711"), std::string("Pin2go"), std::string(32, 'x')}) {
        EXPECT_EQ(bridge::CheckWebPin(good), std::nullopt) << good;
    }
    for (const std::string& bad :
         {std::string(), std::string("1"), std::string("123"), std::string(33, 'x'),
          std::string("47 11"), std::string("4711;")}) {
        EXPECT_NE(bridge::CheckWebPin(bad), std::nullopt) << bad;
    }
}

// CheckOptions also answers with an objection or nullopt, and default-made options must pass it. A
// follow_ms of 0 is accepted although it lies below kMinFollowMs, so the range check has to let
// zero through as a value of its own.
TEST(BridgeOptions, Checked) {
    EXPECT_EQ(bridge::CheckOptions({}), std::nullopt);
    bridge::BridgeOptions off;
    off.follow_ms = 0;
    EXPECT_EQ(bridge::CheckOptions(off), std::nullopt);

    // Every entry starts from the defaults and changes one field, so a refusal can only come from
    // that field.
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

// This host: 10.77.0.1 on 10.77.0.0/24, 192.168.5.9 on a /30, 172.16.0.2 on a
// /31 (both addresses hosts), and loopback.
const std::vector<net::InterfaceAddress> kHost = {{0x7F000001, 0xFF000000},
                                                  {0x0A4D0001, 0xFFFFFF00},
                                                  {0xC0A80509, 0xFFFFFFFC},
                                                  {0xAC100002, 0xFFFFFFFE}};

TEST(TargetRules, WhereTheBridgeMaySend) {
    struct Case {
        net::Endpoint target;
        const char* refused;  // nullptr: may be sent to
    };
    const Case cases[] = {
        {{0x0A4D0002, 9000}, nullptr},  // another host's port 9000
        {{0x0A4D0001, 9001}, nullptr},  // this host, another port: a local OSC program
        {{0x7F000001, 9001}, nullptr},
        {{0xAC100003, 9001}, nullptr},  // the other end of a /31
        {{0xC0A8050A, 9001}, nullptr},
        {{0x0A4D0001, 9000}, "this host's own OSC port: it would come back in as commands"},
        {{0xC0A80509, 9000}, "this host's own OSC port: it would come back in as commands"},
        {{0x7F000001, 9000}, "this host's own OSC port: it would come back in as commands"},
        {{0x7FFFFFFE, 9000}, "this host's own OSC port: it would come back in as commands"},
        {{0x0A4D0002, 0}, "port 0"},
        {{0x00000000, 9001}, "not an address to send to"},
        {{0x00FFFFFF, 9001}, "not an address to send to"},
        {{0xFFFFFFFF, 9001}, "a broadcast address"},
        {{0x0A4D00FF, 9001}, "a broadcast address"},
        {{0xC0A8050B, 9001}, "a broadcast address"},
        {{0x0A4D0000, 9001}, "a network's own address"},
        {{0xC0A80508, 9001}, "a network's own address"},
        {{0xE0000001, 9001}, "a multicast address"},
        {{0xEFFFFFFA, 9001}, "a multicast address"},
        {{0xF0000001, 9001}, "a reserved address"},
    };
    for (const Case& c : cases) {
        const auto refused = bridge::RefusedTarget(c.target, 9000, kHost);
        // Both sides fall back to "taken", so an accepted target compares as text and a null
        // reason is never read as a string.
        EXPECT_EQ(refused.value_or("taken"), c.refused ? c.refused : "taken")
            << bridge::FormatEndpoint(c.target);
    }
    EXPECT_FALSE(bridge::RefusedTarget({0x0A4D0001, 9000}, 9000, {}))
        << "without the host's addresses, only loopback is this host";
    EXPECT_TRUE(bridge::IsOwnOscEndpoint({0x0A4D0001, 9000}, 9000, kHost));
    EXPECT_FALSE(bridge::IsOwnOscEndpoint({0x0A4D0002, 9000}, 9000, kHost));
}

TEST(TargetRules, EveryTargetOfTheOptionsIsChecked) {
    bridge::BridgeOptions options;
    options.feedback = {{0x0A4D0002, 9001}};
    options.tsl = {{0x0A4D0003, 8900}};
    EXPECT_EQ(bridge::RefusedTargets(options, kHost), std::nullopt);
    // The first tally target is fine and the second is not, so the check must go through the whole
    // list. The text names the kind of target and its endpoint before the reason.
    options.tsl.push_back({0x0A4D0001, 9000});
    EXPECT_EQ(bridge::RefusedTargets(options, kHost),
              "TSL tally to 10.77.0.1:9000: this host's own OSC port: it would come back in as "
              "commands");
    EXPECT_EQ(bridge::CheckOptions(options), std::nullopt) << "known as this host at Open only";
    options.feedback.push_back({0xEF000001, 9001});
    EXPECT_EQ(bridge::CheckOptions(options), "feedback to 239.0.0.1:9001: a multicast address");
}

TEST(LogBudget, LinesPastTheLimitAreCountedAndReportedOnce) {
    bridge::LogBudget budget(3);
    int written = 0;
    // All ten calls fall on tick 100: three are granted and the other seven are counted as held
    // back.
    for (int i = 0; i < 10; ++i) written += budget.Take(100) ? 1 : 0;
    EXPECT_EQ(written, 3);
    EXPECT_EQ(budget.TakeHeldBack(500), 0u) << "reported once the second is over";
    // Tick 1100 is exactly 1000 ms after the first line, which is enough to end the second.
    // Reading the count also clears it, so the next call gives 0.
    EXPECT_EQ(budget.TakeHeldBack(1100), 7u);
    EXPECT_EQ(budget.TakeHeldBack(1200), 0u);
    EXPECT_TRUE(budget.Take(1200)) << "a new second has a new budget";
}

TEST(LogBudget, SecondsCountAcrossTheTicksWrap) {
    bridge::LogBudget budget(1);
    // The tick count is 32 bits wide and the elapsed time must be taken by unsigned subtraction.
    // From 0xFFFFFF00 to 0x0400 is 256 + 1024 = 1280 ms, so the last Take falls in a new second.
    EXPECT_TRUE(budget.Take(0xFFFFFF00u));
    EXPECT_FALSE(budget.Take(0xFFFFFFF0u));
    EXPECT_FALSE(budget.Take(100)) << "only 356 ms later";
    EXPECT_TRUE(budget.Take(0x0400));
}

TEST(ShownText, ControlBytesEscapedAndLongTextCut) {
    EXPECT_EQ(bridge::ShownText("/vaz/pgm"), "/vaz/pgm");
    // A backslash is doubled so that an escape written by ShownText can be told from the same
    // characters in the input. 0xff is no valid UTF-8 and is escaped as a byte.
    EXPECT_EQ(bridge::ShownText("\x1b]52;c;x\x07\\\xff"), "\\x1b]52;c;x\\x07\\\\\\xff");
    // The two bytes of é pass as they are, but U+009B is a control character although it is valid
    // UTF-8, and it is shown by its code point.
    EXPECT_EQ(bridge::ShownText("Caf\xc3\xa9 \xc2\x9b"), "Caf\xc3\xa9 \\x9b");
    EXPECT_EQ(bridge::ShownText(std::string(100, 'a'), 10), std::string(10, 'a') + "...");
}

// An escape makes one byte four, so the escaped text is cut too: before a
// whole escape or character, never inside one.
TEST(ShownText, EscapedTextIsCutBeforeAWholeEscapeOrCharacter) {
    struct Case {
        std::string text;
        std::size_t max_bytes;
        std::string shown;
    };
    // With a limit of 10, two four-byte escapes take 8 and a third would need 12. With 9, "ab",
    // the six-byte escape and "c" fill it, while at 10 the whole text fits and gets no dots. The
    // literals are split before "cd" because c and d would otherwise be read as more hex digits.
    const Case cases[] = {
        {std::string(64, '\x1b'), 10, "\\x1b\\x1b..."},
        {std::string(64, '\x1b'), 11, "\\x1b\\x1b..."},
        {std::string(64, '\\'), 5, "\\\\\\\\..."},
        {"ab\xe2\x80\xae"
         "cd",
         7, "ab..."},  // U+202E is \u202e, six bytes
        {"ab\xe2\x80\xae"
         "cd",
         9, "ab\\u202ec..."},
        {"ab\xe2\x80\xae"
         "cd",
         10, "ab\\u202ecd"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 5, "\xc3\xa9\xc3\xa9..."},
        {"abc", 3, "abc"},
    };
    for (const Case& c : cases) {
        const std::string shown = bridge::ShownText(c.text, c.max_bytes);
        EXPECT_EQ(shown, c.shown) << c.max_bytes;
        // The limit covers the text only; the three dots come on top of it.
        EXPECT_LE(shown.size(), c.max_bytes + 3);
    }
}

TEST(BoundedLog, LongLinesAreCutBeforeAWholeCharacter) {
    const std::size_t max = bridge::kMaxLogLineBytes;
    struct Case {
        std::string line;
        std::string bounded;
    };
    // Here the dots count towards the limit, so a cut line keeps at most max - 3 bytes of text.
    // With max - 4 letters one byte is left, too little for an escape or é, so it stays unused;
    // with max - 5 letters one two-byte é fits exactly.
    const Case cases[] = {
        {std::string(max, 'a'), std::string(max, 'a')},
        {std::string(max + 1, 'a'), std::string(max - 3, 'a') + "..."},
        {std::string(max - 4, 'a') + "\\x1b\\x1b", std::string(max - 4, 'a') + "..."},
        {std::string(max - 4, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9", std::string(max - 4, 'a') + "..."},
        {std::string(max - 5, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9",
         std::string(max - 5, 'a') + "\xc3\xa9..."},
    };
    for (const Case& c : cases) {
        const std::string bounded = bridge::BoundedLogLine(c.line);
        EXPECT_EQ(bounded, c.bounded) << c.line.size();
        EXPECT_LE(bounded.size(), max);
    }
    std::string written;
    // BoundedLog wraps the function that writes a line and passes it the cut text. The lambda
    // copies the view into a string, so the check after the call does not depend on the view's
    // lifetime.
    bridge::BoundedLog([&written](std::string_view line) { written = line; })(
        std::string(5000, 'x'));
    EXPECT_EQ(written.size(), max);
}

}  // namespace
