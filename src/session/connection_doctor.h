// Why a switcher is not found or not answering, told from this side: the
// facts a look at this PC, one search and one state read per switcher found
// can give, and what they mean, each finding one line of cause and one of
// fix in the operator's words. No Qt; the panel, vaz-ctl and the bridge
// show the same findings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/device_record.h"
#include "net/system.h"

namespace session {

inline constexpr std::uint16_t kSwitcherUdpPort = 7000;

struct SwitcherSeen {
    std::string name;  // as shown: terminal-safe
    std::uint32_t ip = 0;
    // Whether it answered a state read; nothing when none was made.
    std::optional<bool> answered_read;
};

// The chosen switcher stopped answering while it was followed.
struct SilenceSeen {
    SwitcherSeen switcher;
    net::LocalDateTime since;
};

struct DoctorFacts {
    bool port_held = false;
    std::optional<std::string> port_holder;  // "python3 (process 812)", where it can be told
    bool windows = false;
    std::vector<net::InterfaceAddress> interfaces;
    bool searched = false;
    std::vector<SwitcherSeen> found;
    std::optional<SilenceSeen> silence;
};

struct DoctorFinding {
    std::string cause;   // for scripts: "port-held", "no-network", "no-answer", ...
    std::string detail;  // what was seen
    std::string fix;     // what to do
    // A switcher outside this PC's networks: a free-looking address for it
    // in the first network that has a broadcast, for the existing set-ip.
    std::optional<std::uint32_t> suggested_ip;
};

// This PC's side: whether the switchers' port can be had (by binding it a
// moment), and its interfaces. Sends nothing.
DoctorFacts LookAtThisPc(net::System& system);

// The switchers a search found, as facts.
std::vector<SwitcherSeen> SeenSwitchers(std::span<const devlink::DeviceRecord> found);

// What the facts mean, most telling first; "found" alone when all is well.
std::vector<DoctorFinding> Diagnose(const DoctorFacts& facts);

// Why the followed switcher has not answered since then, as far as a look
// at this PC can tell.
std::vector<DoctorFinding> DiagnoseSilence(net::System& system,
                                           const devlink::DeviceRecord& switcher,
                                           net::LocalDateTime since);

// "A.B.C.D".
std::string IpText(std::uint32_t ip);

}  // namespace session
