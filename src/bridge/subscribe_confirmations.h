// A /vaz/subscribe can carry any source address. Before a single value goes
// to a newcomer, it shows that it receives at that address and port: the
// bridge answers with one short message holding a token, and the newcomer
// becomes a subscriber only when it returns the token from there in time.
// A forged source gets that one message and no more, however many
// subscribes claim it, and what waits for a confirmation is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/system.h"
#include "subscribe_token.h"

namespace bridge {

// Sent with the token, and returned with it: /vaz/confirm "1f0c9a4e7b2d3c85".
inline constexpr std::string_view kConfirmAddress = "/vaz/confirm";
inline constexpr std::uint32_t kConfirmWithinMs = 5000;
inline constexpr std::size_t kMaxWaitingConfirmations = 16;
inline constexpr std::size_t kMaxWaitingConfirmationsPerAddress = 4;

class SubscribeConfirmations {
  public:
    enum class Asked {
        kSend,         // send token to the newcomer
        kWaiting,      // a token went there already and waits: nothing more is sent
        kFull,         // kMaxWaitingConfirmations wait
        kAddressFull,  // kMaxWaitingConfirmationsPerAddress wait for this address
        kNoToken,      // the random source failed
    };
    struct Ask {
        Asked outcome;
        std::string token;  // kSend
    };
    Ask AskToConfirm(net::Endpoint from, std::uint32_t now_ms);

    // True when from returns the token it was sent, within kConfirmWithinMs;
    // its confirmation is then done with.
    bool Confirm(net::Endpoint from, std::string_view token, std::uint32_t now_ms);

  private:
    struct Waiting {
        net::Endpoint from;
        std::string token;
        std::uint32_t since_ms;
    };
    void DropExpired(std::uint32_t now_ms);

    std::vector<Waiting> waiting_;
    TokenSource tokens_;
};

}  // namespace bridge
