// A /vaz/subscribe can carry any source address. Before a single value goes
// to a newcomer, it shows that it receives at that address and port: the
// bridge answers with one short message holding a token, and the newcomer
// becomes a subscriber only when it returns the token from there in time.
// The token is a keyed hash of the endpoint and the time window, under a
// key drawn once per bridge from the system's generator, and it is worked
// out again when it returns: nothing waits per newcomer, so no flood of
// forged subscribes fills a table that keeps real newcomers out.
// What goes to a claimed source is bounded by a short memory of the tokens
// sent: one per endpoint per window, a few a second per address. When that
// memory is full it forgets its oldest send, so filling it refuses nobody.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "net/system.h"
#include "sip_hash.h"

namespace bridge {

// Sent with the token, and returned with it: /vaz/confirm "1f0c9a4e7b2d3c85".
inline constexpr std::string_view kConfirmAddress = "/vaz/confirm";
// A token holds in the window it was made in and in the next one: at least
// this long, at most twice that.
inline constexpr std::uint32_t kConfirmWithinMs = 5000;
inline constexpr std::size_t kTokenLength = 16;  // hex digits of a 64-bit hash
inline constexpr std::size_t kTokensPerAddressPerSecond = 4;
inline constexpr std::size_t kRememberedTokenSends = 256;

class SubscribeConfirmations {
  public:
    enum class Asked {
        kSend,         // send token to the newcomer
        kSentAlready,  // a token went to this endpoint within kConfirmWithinMs: nothing more
        kAddressBusy,  // kTokensPerAddressPerSecond went to this address in the last second
        kNoKey,        // the system's generator failed
    };
    struct Ask {
        Asked outcome;
        std::string token;  // kSend
    };
    Ask AskToConfirm(net::Endpoint from, std::uint32_t now_ms);

    // True when from returns a token made for it within the last two windows.
    bool Confirm(net::Endpoint from, std::string_view token, std::uint32_t now_ms);

  private:
    struct Sent {
        net::Endpoint to;
        std::uint64_t at_ms;  // on elapsed_ms_'s scale
    };
    // The 32-bit tick wraps every 49 days; the windows are counted on.
    void Advance(std::uint32_t now_ms);
    std::uint64_t window() const { return elapsed_ms_ / kConfirmWithinMs; }
    std::string TokenFor(net::Endpoint from, std::uint64_t window) const;

    std::optional<SipKey> key_;
    std::optional<std::uint32_t> last_ms_;
    std::uint64_t elapsed_ms_ = 0;
    std::deque<Sent> sent_;  // the latest kRememberedTokenSends, oldest first
};

}  // namespace bridge
