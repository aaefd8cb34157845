// The bridge's subscribers: whoever confirms a /vaz/subscribe gets feedback
// until it stops renewing it. Anyone can forge a datagram's source address,
// so a subscribe is a request to send to a third party: the list never
// drops a subscriber for a newcomer, holds a few per address, lets a
// subscription lapse that is not renewed (a send to a host that is gone
// seldom fails), and every value (a dozen datagrams) is sent again at most
// once a second per address and a few times a second in all, however often
// it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/system.h"

namespace bridge {

inline constexpr std::size_t kMaxSubscribers = 16;
inline constexpr std::size_t kMaxSubscribersPerAddress = 4;
inline constexpr std::uint32_t kEveryValueIntervalMs = 1000;  // per source address
inline constexpr std::size_t kEveryValueSendsPerSecond = 4;   // in all
// A subscription not renewed for this long lapses.
inline constexpr std::uint32_t kSubscriptionLapsesAfterMs = 60'000;
// A subscriber whose sends have failed for this long is dropped.
inline constexpr std::uint32_t kDropFailingAfterMs = 10'000;

class SubscriberList {
  public:
    enum class Outcome {
        kAdded,
        kAlready,  // listed already (now renewed), or a target of the options: every value again
        kFull,     // the list holds kMaxSubscribers
        kAddressFull,  // kMaxSubscribersPerAddress from this address already
    };
    // A subscribe from an endpoint the target rules allow; a target of the
    // options is not listed, but may ask for every value again.
    Outcome Subscribe(net::Endpoint from, bool is_target, std::uint32_t now_ms);
    // Why a newcomer would be refused now (kFull, kAddressFull), or nothing.
    std::optional<Outcome> Refusal(net::Endpoint from) const;

    // The subscribers not renewed for kSubscriptionLapsesAfterMs, now dropped.
    std::vector<net::Endpoint> TakeLapsed(std::uint32_t now_ms);

    // The endpoints owed every value that may be sent them now, once each;
    // the rest stay owed until the limits allow.
    std::vector<net::Endpoint> TakeEveryValueDue(std::uint32_t now_ms);
    bool owes_every_value() const { return !owed_.empty(); }

    // How a send to a listed subscriber went; true when it has now failed
    // for kDropFailingAfterMs and is dropped.
    bool OnSent(net::Endpoint to, bool sent, std::uint32_t now_ms);

    // In the order they came.
    std::vector<net::Endpoint> endpoints() const;
    bool Contains(net::Endpoint endpoint) const;

  private:
    struct Subscriber {
        net::Endpoint endpoint;
        std::uint32_t renewed_ms = 0;
        std::optional<std::uint32_t> failing_since_ms;
    };
    struct EveryValueSent {
        std::uint32_t ip;
        std::uint32_t at_ms;
    };

    std::vector<Subscriber>::iterator Find(net::Endpoint endpoint);

    std::vector<Subscriber> subscribers_;  // in the order they came
    std::vector<net::Endpoint> owed_;      // every value, in the order asked
    std::vector<EveryValueSent> recent_;   // within the last second
};

}  // namespace bridge
