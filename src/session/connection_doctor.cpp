/*
 * Turns facts about this PC and its switchers into findings an operator can act on. LookAtThisPc
 * gathers the local side, the caller adds what a search and the state reads gave, and Diagnose
 * works from those facts alone, with no network traffic of its own. A held port ends the diagnosis
 * at once, and an empty search result ends it before the checks on single switchers; past those
 * points the findings add up. DiagnoseSilence joins the two steps for one followed switcher and
 * makes no search.
 */
#include "connection_doctor.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "link/terminal_text.h"
#include "net/ipv4_text.h"
#include "net/port_holder.h"

namespace session {
namespace {

bool InNetwork(std::uint32_t ip, const net::InterfaceAddress& address) {
    return address.netmask != 0 && (ip & address.netmask) == (address.ip & address.netmask);
}

bool Loopback(const net::InterfaceAddress& address) {
    return (address.ip >> 24) == 127;
}

std::uint32_t BroadcastOf(const net::InterfaceAddress& address) {
    return address.ip | ~address.netmask;
}

// "eth0 10.77.0.1/255.255.255.0, broadcast 10.77.0.255"
std::string Described(const net::InterfaceAddress& address) {
    // The interface name is text from the system that ends up on a terminal, hence the filter; a
    // nameless interface shows as "?".
    std::string text = devlink::TerminalSafe(address.name.empty() ? "?" : address.name) + " " +
                       IpText(address.ip) + "/" + IpText(address.netmask);
    if (address.broadcast) text += ", broadcast " + IpText(BroadcastOf(address));
    return text;
}

// An address in the network that is neither this PC's, the network's own,
// its broadcast nor any switcher's: counted down from the top, where DHCP
// pools seldom reach.
std::optional<std::uint32_t> FreeLooking(const net::InterfaceAddress& network,
                                         const std::vector<SwitcherSeen>& found) {
    const std::uint32_t base = network.ip & network.netmask;
    const std::uint32_t top = BroadcastOf(network);
    for (std::uint32_t candidate = top - 1 - 50; candidate > base && top - candidate < 250;
         --candidate) {
        if (candidate == network.ip) continue;
        const bool taken =
            std::any_of(found.begin(), found.end(),
                        [candidate](const SwitcherSeen& s) { return s.ip == candidate; });
        if (!taken) return candidate;
    }
    return std::nullopt;
}

// A switcher that answered from outside every network of this PC. The
// change of address goes to it directly, so it needs a route there: where
// this PC has none, a second address in the switcher's network gives one.
DoctorFinding OutsideFinding(const SwitcherSeen& switcher, const net::InterfaceAddress& network,
                             const std::vector<SwitcherSeen>& found) {
    // The suggested address may be empty. The finding then still stands, but its fix says only
    // "set-ip" in place of a full command to copy.
    DoctorFinding outside{"other-network",
                          switcher.name + " answered from " + IpText(switcher.ip) +
                              ", outside every network of this PC (" + Described(network) + ")",
                          "", FreeLooking(network, found)};
    // Named by its address: a name is whatever answered the search, and a
    // line the user may paste into a shell carries nothing received.
    const std::string set_ip = outside.suggested_ip ? "vaz-ctl --device " + IpText(switcher.ip) +
                                                          " set-ip " + IpText(*outside.suggested_ip)
                                                    : "set-ip";
    outside.fix = "move it into this PC's network: " + set_ip +
                  "; if that finds the network unreachable, give this PC an address in the "
                  "switcher's network for the while, and try again";
    return outside;
}

}  // namespace

std::string IpText(std::uint32_t ip) {
    return net::FormatIpv4(ip);
}

DoctorFacts LookAtThisPc(net::System& system) {
    DoctorFacts facts;
#ifdef _WIN32
    facts.windows = true;
#endif
    facts.interfaces = system.LocalAddresses();
    if (system.Startup()) {
        const net::SocketHandle socket = system.OpenUdp();
        if (socket != net::kNoSocket) {
            // The bind itself is the test. Only the address-in-use error marks the port as held; a
            // bind that fails for another reason, like a failed startup or a socket that does not
            // open, leaves port_held false.
            if (!system.BindAnyAddress(socket, kSwitcherUdpPort) &&
                system.LastErrorWasAddressInUse()) {
                facts.port_held = true;
                facts.port_holder = net::UdpPortHolder(kSwitcherUdpPort);
            }
            // Reached whether or not the bind worked. A socket left open would hold the very port
            // that the search and the reads need.
            system.Close(socket);
        }
    }
    return facts;
}

std::vector<SwitcherSeen> SeenSwitchers(std::span<const devlink::DeviceRecord> found) {
    std::vector<SwitcherSeen> seen;
    for (const devlink::DeviceRecord& device : found) {
        // One entry per record, in the same order. An address that does not parse becomes 0, and
        // answered_read stays empty, because a search alone does not tell whether a state read
        // would be answered.
        const auto ip = net::ParseIpv4(devlink::IpTextOf(device));
        seen.push_back({devlink::ShownName(device.name), ip.value_or(0), std::nullopt});
    }
    return seen;
}

std::vector<DoctorFinding> Diagnose(const DoctorFacts& facts) {
    std::vector<DoctorFinding> findings;
    // Reported alone: none of the checks below is reached, not even the one for silence.
    if (facts.port_held) {
        findings.push_back(
            {"port-held",
             "UDP port " + std::to_string(kSwitcherUdpPort) + " is held by " +
                 (facts.port_holder ? devlink::TerminalSafe(*facts.port_holder)
                                    : std::string("another program on this PC")),
             facts.windows
                 ? "close the other switcher-control programs (another VA_ZERIDIVE, vaz-ctl serve) "
                   "and try again"
                 : "end that program, or stop it using the port, and try again",
             {}});
        return findings;
    }
    // Does not return, so a missing network can be reported right after the silence it may
    // explain.
    if (facts.silence) {
        const SilenceSeen& silence = *facts.silence;
        // Eight characters and the closing null fit well within 16; snprintf would cut a longer
        // text short, not overrun.
        char since[16];
        std::snprintf(since, sizeof since, "%02d:%02d:%02d", silence.since.hour,
                      silence.since.minute, silence.since.second);
        findings.push_back(
            {"silent",
             silence.switcher.name + " (" + IpText(silence.switcher.ip) +
                 ") has not answered a state read since " + since +
                 "; no take can be confirmed meanwhile, so whether it still takes commands is "
                 "not known",
             "check its power and cable; search again (SCANNING): if it answers the search but "
             "not the panel, switch it off and on",
             {}});
    }
    std::vector<net::InterfaceAddress> reaching;
    for (const net::InterfaceAddress& address : facts.interfaces) {
        // Only these interfaces can carry the broadcast search. Their order matters: the first is
        // the network a switcher from outside is advised to move into.
        if (address.broadcast && !Loopback(address)) reaching.push_back(address);
    }
    if (facts.found.empty()) {
        // A missing network is reported whether or not a search was made, but "no-answer" needs
        // one. So a silence diagnosis, which does not search, cannot claim that no switcher
        // answered.
        if (reaching.empty()) {
            std::string names;
            for (const net::InterfaceAddress& address : facts.interfaces) {
                names += (names.empty() ? "" : "; ") + Described(address);
            }
            findings.push_back(
                {"no-network",
                 "no network interface with an IPv4 broadcast address is up" +
                     (names.empty() ? std::string() : " (looked at: " + names + ")"),
                 "connect this PC to the switcher's network (cable or Wi-Fi) and give it an IPv4 "
                 "address",
                 {}});
        } else if (facts.searched) {
            std::string networks;
            for (const net::InterfaceAddress& address : reaching) {
                networks += (networks.empty() ? "" : "; ") + Described(address);
            }
            findings.push_back(
                {"no-answer",
                 "the search reached " + networks + ", and no switcher answered",
                 std::string("check that the switcher is on and on the same network segment; ") +
                     (facts.windows ? "allow UDP port 7000 in Windows Defender Firewall (the "
                                      "rule \"VA_ZERIDIVE UDP 7000\" that the installer offers "
                                      "and the README gives)"
                                    : "allow UDP port 7000 in this PC's firewall"),
                 {}});
        }
        // The list can be empty here: nothing found, no search made and no other trouble seen.
        // "found" is given only when there is a switcher to count.
        return findings;
    }
    // Each address gathers a list, so two entries with the same name still count as two. Each name
    // gathers a set, so the same address seen twice counts once.
    std::map<std::uint32_t, std::vector<std::string>> by_address;
    std::map<std::string, std::set<std::uint32_t>> by_name;
    for (const SwitcherSeen& switcher : facts.found) {
        by_address[switcher.ip].push_back(switcher.name);
        by_name[switcher.name].insert(switcher.ip);
        // Where this PC's networks cannot be told, neither can what is outside them.
        const bool reachable =
            reaching.empty() || std::any_of(facts.interfaces.begin(), facts.interfaces.end(),
                                            [&switcher](const net::InterfaceAddress& a) {
                                                // Looks through all interfaces, not just those with
                                                // a broadcast: a link without one cannot carry the
                                                // search, but it can still lead to the switcher.
                                                return !Loopback(a) && InNetwork(switcher.ip, a);
                                            });
        // Getting here means that reaching is not empty, since an empty one makes every switcher
        // count as reachable; front() below relies on that.
        if (!reachable) {
            // Its silence to the state read is this, not a firewall: the read
            // goes by this PC's routes, which may not lead there.
            findings.push_back(OutsideFinding(switcher, reaching.front(), facts.found));
            continue;
        }
        // Compares an optional: one that is empty, as when no read was made, is not equal to false
        // and gives no finding.
        if (switcher.answered_read == false) {
            findings.push_back({"no-state-answer",
                                switcher.name + " (" + IpText(switcher.ip) +
                                    ") answered the search but not the state read",
                                "a firewall may let the broadcast through but not the reply; "
                                "check that nothing else on this PC answers as a switcher, and "
                                "power the switcher off and on",
                                {}});
        }
    }
    // One finding per shared address, in numeric order, naming everyone who answers there. The
    // same switchers may also appear in a finding above.
    for (const auto& [ip, names] : by_address) {
        if (names.size() < 2) continue;
        std::string who;
        for (const std::string& name : names) who += (who.empty() ? "" : ", ") + name;
        findings.push_back(
            {"same-address",
             std::to_string(names.size()) + " switchers answer from " + IpText(ip) + ": " + who,
             "give each switcher its own address (set-ip, one at a time, with the "
             "others off)",
             {}});
    }
    for (const auto& [name, ips] : by_name) {
        if (ips.size() < 2) continue;
        std::string where;
        for (const std::uint32_t ip : ips) where += (where.empty() ? "" : ", ") + IpText(ip);
        findings.push_back({"same-name",
                            "the name " + name + " answers from " + std::to_string(ips.size()) +
                                " addresses: " + where,
                            "choose the switcher by its address (--device A.B.C.D)",
                            {}});
    }
    // Added only when no check had anything to say, so a script can take "found" to mean that it
    // stands alone.
    if (findings.empty()) {
        findings.push_back(
            {"found",
             std::to_string(facts.found.size()) +
                 (facts.found.size() == 1 ? " switcher answers" : " switchers answer"),
             "nothing to mend",
             {}});
    }
    return findings;
}

std::vector<DoctorFinding> DiagnoseSilence(net::System& system,
                                           const devlink::DeviceRecord& switcher,
                                           net::LocalDateTime since) {
    DoctorFacts facts = LookAtThisPc(system);
    // One record in gives one entry out, so front() is valid. The entry is copied into the facts
    // before the temporary list goes away.
    facts.silence = SilenceSeen{SeenSwitchers(std::span(&switcher, 1)).front(), since};
    return Diagnose(facts);
}

}  // namespace session
