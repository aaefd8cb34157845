// Faults the simulator injects on demand, and the datagrams one answer turns
// into once they are applied. Seeded, so a run can be repeated exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "device_codec.h"
#include "switcher_model.h"

namespace sim {

struct Faults {
    bool silent = false;         // the answer itself is never sent
    std::uint32_t delay_ms = 0;  // every answer goes out this late
    double drop = 0.0;           // fraction of well-formed requests lost unseen
    double drop_replies = 0.0;   // fraction of answers lost after the request took effect
    std::uint32_t seed = 1;
    std::uint8_t status = 0;  // non-zero: every acknowledgement reports failure
    bool wrong_code_first = false;
    std::optional<std::uint32_t> other_address;  // answer from here first
    std::uint32_t junk = 0;                      // junk datagrams before every answer
};

struct Outgoing {
    std::string kind;  // for the log
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint32_t> from;  // unset: the device's own address
};

class FaultPlan {
  public:
    explicit FaultPlan(const Faults& faults);

    // One draw per well-formed request: true when it is to be lost.
    bool DropRequest();
    // One draw per answer of a request that took effect: true when the
    // answer is to be lost on its way back.
    bool DropReply();
    // The status an acknowledgement carries once the status fault applies.
    std::uint8_t AckStatus(std::uint8_t status) const;
    // Everything to send for one answer, in order: the fault datagrams, then
    // the answer unless the device is silent. The search answer gets no
    // other-address copy: any host that answers a search is a device.
    std::vector<Outgoing> Compose(ReplyKind kind, std::uint8_t request_code,
                                  const Identity& identity, std::vector<std::uint8_t> answer);

    std::uint32_t delay_ms() const { return faults_.delay_ms; }

  private:
    std::vector<std::uint8_t> Junk(std::uint8_t request_code);

    Faults faults_;
    std::mt19937 random_;
};

// Marks the values that only a fault datagram carries, so a link that takes
// one of them stores something no real answer holds.
inline constexpr std::uint8_t kDecoyByte = 0xEE;

}  // namespace sim
