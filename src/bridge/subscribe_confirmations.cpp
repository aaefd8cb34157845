/*
 * Decides who has shown that it receives at its endpoint, without keeping the tokens themselves.
 * Both public calls first run Advance, because the memory of sends and the token windows are
 * measured on elapsed_ms_. AskToConfirm passes the limits and the key before it records a send and
 * makes a token; Confirm works the token out again and compares.
 */
#include "subscribe_confirmations.h"

#include <algorithm>
#include <array>

#include "net/system_random.h"
#include "web/same_secret.h"

namespace bridge {
namespace {

constexpr std::uint64_t kAddressSecondMs = 1000;

}  // namespace

void SubscribeConfirmations::Advance(std::uint32_t now_ms) {
    // Unsigned difference: right across the wrap of the tick.
    if (last_ms_) elapsed_ms_ += static_cast<std::uint32_t>(now_ms - *last_ms_);
    last_ms_ = now_ms;
}

std::string SubscribeConfirmations::TokenFor(net::Endpoint from, std::uint64_t window) const {
    std::array<std::uint8_t, 14> message{};
    // Address, port and window are laid out low byte first, so a change in one of them changes the
    // hashed message.
    for (std::size_t i = 0; i < 4; ++i) message[i] = static_cast<std::uint8_t>(from.ip >> (8 * i));
    message[4] = static_cast<std::uint8_t>(from.port);
    message[5] = static_cast<std::uint8_t>(from.port >> 8);
    for (std::size_t i = 0; i < 8; ++i) {
        message[6 + i] = static_cast<std::uint8_t>(window >> (8 * i));
    }
    const std::uint64_t hash = SipHash24(*key_, message);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token(kTokenLength, '0');
    // Filled from the last digit back, which keeps leading zeros: a hash of 0x1f gives fourteen
    // zeros, then 1f.
    for (std::size_t i = 0; i < kTokenLength; ++i) {
        token[kTokenLength - 1 - i] = kDigits[(hash >> (4 * i)) & 0xF];
    }
    return token;
}

SubscribeConfirmations::Ask SubscribeConfirmations::AskToConfirm(net::Endpoint from,
                                                                 std::uint32_t now_ms) {
    Advance(now_ms);
    const auto within = [this](const Sent& sent, std::uint64_t ms) {
        // at_ms was copied from elapsed_ms_, which only grows, so the difference cannot go below
        // zero.
        return elapsed_ms_ - sent.at_ms < ms;
    };
    if (std::any_of(sent_.begin(), sent_.end(), [&](const Sent& sent) {
            return sent.to == from && within(sent, kConfirmWithinMs);
        })) {
        return {Asked::kSentAlready, {}};
    }
    const auto to_address = std::count_if(sent_.begin(), sent_.end(), [&](const Sent& sent) {
        return sent.to.ip == from.ip && within(sent, kAddressSecondMs);
    });
    if (static_cast<std::size_t>(to_address) >= kTokensPerAddressPerSecond) {
        return {Asked::kAddressBusy, {}};
    }
    if (!key_) {
        // Drawn at the first newcomer, and again at the next if the generator failed.
        SipKey key{};
        if (!net::SystemRandom(key)) return {Asked::kNoKey, {}};
        key_ = key;
    }
    if (sent_.size() == kRememberedTokenSends) sent_.pop_front();
    sent_.push_back({from, elapsed_ms_});
    return {Asked::kSend, TokenFor(from, window())};
}

bool SubscribeConfirmations::Confirm(net::Endpoint from, std::string_view token,
                                     std::uint32_t now_ms) {
    Advance(now_ms);
    if (!key_) return false;
    // Both compared, so the time taken tells nothing of which one it was.
    const bool this_window = web::SameSecret(token, TokenFor(from, window()));
    // A token made at 4900 ms belongs to window 0 and holds until 9999 ms, the end of window 1. In
    // window 0 there is no earlier one, and 0 - 1 would wrap.
    const bool last_window = window() > 0 && web::SameSecret(token, TokenFor(from, window() - 1));
    return this_window || last_window;
}

}  // namespace bridge
