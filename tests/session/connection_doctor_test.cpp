// What the connection doctor makes of what it saw: each cause told apart,
// with its fix, and received names never shown raw.
#include "session/connection_doctor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using session::DoctorFacts;
using session::SwitcherSeen;

// Addresses are plain integers with the first octet in the top byte, so 0x7F000001 is 127.0.0.1.
// The last field decides whether an interface counts as a network: the no-network case below is
// this same eth0 with it set to false.
const net::InterfaceAddress kLoopback{0x7F000001, 0xFF000000, "lo", false};
const net::InterfaceAddress kStudio{0x0A4D0001, 0xFFFFFF00, "eth0", true};  // 10.77.0.1/24

// The common starting point is a finished search from a PC with loopback and one studio network.
// Each test then changes just the facts that its cause depends on.
DoctorFacts Facts(std::vector<SwitcherSeen> found) {
    DoctorFacts facts;
    facts.interfaces = {kLoopback, kStudio};
    facts.searched = true;
    facts.found = std::move(found);
    return facts;
}

// Keeps the order in which Diagnose gives its findings, so comparing the result with a list also
// catches an extra, missing or reordered finding.
std::vector<std::string> Causes(const DoctorFacts& facts) {
    std::vector<std::string> causes;
    for (const session::DoctorFinding& finding : session::Diagnose(facts)) {
        causes.push_back(finding.cause);
    }
    return causes;
}

TEST(ConnectionDoctor, TellsEachCauseApart) {
    DoctorFacts held = Facts({});
    held.port_held = true;
    held.port_holder = "python3 (process 812)";
    DoctorFacts no_network = Facts({});
    no_network.interfaces = {kLoopback, {0x0A4D0001, 0xFFFFFF00, "eth0", false}};
    struct Case {
        const char* name;
        DoctorFacts facts;
        std::vector<std::string> causes;
    };
    const std::vector<Case> cases = {
        {"port held", held, {"port-held"}},
        {"no interface up", no_network, {"no-network"}},
        {"nobody answered", Facts({}), {"no-answer"}},
        {"all well", Facts({{"SIM1", 0x0A4D000B, true}}), {"found"}},
        {"another network", Facts({{"SIM1", 0xC0A8010A, true}}), {"other-network"}},
        {"another network, its state read unanswered: no firewall blamed",
         Facts({{"SIM1", 0xC0A8010A, false}}),
         {"other-network"}},
        {"no state answer", Facts({{"SIM1", 0x0A4D000B, false}}), {"no-state-answer"}},
        {"one address twice",
         Facts({{"SIM1", 0x0A4D000B, true}, {"SIM2", 0x0A4D000B, true}}),
         {"same-address"}},
        {"switchers found, no network told: nothing said about networks",
         [] {
             DoctorFacts facts = Facts({{"SIM1", 0xC0A8010A, true}});
             facts.interfaces = {kLoopback};
             return facts;
         }(),
         {"found"}},
        {"one name twice",
         Facts({{"SIM1", 0x0A4D000B, true}, {"SIM1", 0x0A4D000C, true}}),
         {"same-name"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Causes(c.facts), c.causes) << c.name;
        for (const session::DoctorFinding& finding : session::Diagnose(c.facts)) {
            EXPECT_FALSE(finding.detail.empty()) << c.name;
            EXPECT_FALSE(finding.fix.empty()) << c.name;
        }
    }
}

TEST(ConnectionDoctor, ASilentSwitcherIsToldWithWhenItLastAnswered) {
    DoctorFacts facts = Facts({});
    // No search has run, so the finding has to come from the silence alone.
    facts.searched = false;
    facts.silence = session::SilenceSeen{{"SIM1", 0x0A4D000B, std::nullopt}, {}};
    facts.silence->since.hour = 14;
    facts.silence->since.minute = 3;
    facts.silence->since.second = 12;
    const auto findings = session::Diagnose(facts);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].cause, "silent");
    // rfind with position 0 can match only at the very start, so this checks a prefix and leaves
    // the rest of the sentence free. The minute 3 must come out padded, as 03.
    EXPECT_EQ(findings[0].detail.rfind("SIM1 (10.77.0.11) has not answered a state read since "
                                       "14:03:12",
                                       0),
              0u)
        << findings[0].detail;
}

TEST(ConnectionDoctor, SaysWhoHoldsThePortAndWhatWasLookedAt) {
    DoctorFacts held = Facts({});
    held.port_held = true;
    held.port_holder = "python3 (process 812)";
    EXPECT_EQ(session::Diagnose(held)[0].detail, "UDP port 7000 is held by python3 (process 812)");
    // Without a holder's name the detail must fall back to general wording instead of leaving a
    // gap.
    held.port_holder.reset();
    held.windows = true;
    const auto windows = session::Diagnose(held)[0];
    EXPECT_EQ(windows.detail, "UDP port 7000 is held by another program on this PC");
    EXPECT_NE(windows.fix.find("close the other switcher-control programs"), std::string::npos);

    EXPECT_EQ(session::Diagnose(Facts({}))[0].detail,
              "the search reached eth0 10.77.0.1/255.255.255.0, broadcast 10.77.0.255, and no "
              "switcher answered");
}

TEST(ConnectionDoctor, OffersSetIpWithAFreeLookingAddressInThisPcsNetwork) {
    const auto finding =
        session::Diagnose(Facts({{"SIM1", 0xC0A8010A, true}, {"SIM2", 0x0A4D00CD, true}}))[0];
    ASSERT_EQ(finding.cause, "other-network");
    // This must stop the test when no address is offered, because the next line dereferences the
    // optional.
    ASSERT_TRUE(finding.suggested_ip);
    const std::uint32_t ip = *finding.suggested_ip;
    EXPECT_EQ(ip & 0xFFFFFF00, 0x0A4D0000u) << "in this PC's network";
    EXPECT_NE(ip, 0x0A4D0001u) << "not this PC";
    EXPECT_NE(ip, 0x0A4D00CDu) << "not another switcher";
    EXPECT_NE(ip & 0xFF, 0xFFu) << "not the broadcast";
    // The expected text is built from the suggested address itself, so Diagnose may pick any
    // free-looking one as long as the command names the same one.
    EXPECT_EQ(finding.fix.rfind("move it into this PC's network: vaz-ctl --device 192.168.1.10 "
                                "set-ip " +
                                    session::IpText(ip) + "; ",
                                0),
              0u)
        << finding.fix;
    EXPECT_NE(finding.detail.find("192.168.1.10"), std::string::npos) << finding.detail;
}

// Anyone on the LAN can answer a search with any name; a fix is a line the
// user may paste into a shell.
TEST(ConnectionDoctor, AFixNamesTheSwitcherByItsAddressWhateverItsName) {
    // The names carry shell syntax such as command substitution and a closing quote. Plain SIM1 is
    // there too, since the fix must leave out even a harmless name.
    for (const std::string name :
         {"$(touch${IFS}/tmp/x)x", "`reboot`", "a\" ; rm -rf ~ ; \"", "it's", "SIM1"}) {
        const auto findings =
            session::Diagnose(Facts({{name, 0xC0A80132, true}, {"SIM2", 0x0A4D00CD, true}}));
        ASSERT_EQ(findings[0].cause, "other-network") << name;
        const std::string& fix = findings[0].fix;
        EXPECT_EQ(fix.find(name), std::string::npos) << fix;
        // The line to paste: from "vaz-ctl" to the end of its sentence.
        const std::size_t start = fix.find("vaz-ctl");
        // substr throws when its start is npos, so a missing command has to end the test here.
        ASSERT_NE(start, std::string::npos) << fix;
        const std::string line = fix.substr(start, fix.find(';', start) - start);
        EXPECT_EQ(line.rfind("vaz-ctl --device 192.168.1.50 set-ip ", 0), 0u) << line;
        // An allow-list is stricter than looking for known bad characters: whatever is not a
        // lower-case letter, digit, hyphen, dot or space fails.
        EXPECT_EQ(line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-0123456789. "),
                  std::string::npos)
            << line;
    }
}

TEST(ConnectionDoctor, ReceivedTextIsShownEscaped) {
    DoctorFacts facts = Facts({});
    facts.interfaces = {{0x0A4D0001, 0xFFFFFF00, "eth\x1b[2J", false}};
    const std::string detail = session::Diagnose(facts)[0].detail;
    EXPECT_EQ(detail.find('\x1b'), std::string::npos) << detail;
}

}  // namespace
