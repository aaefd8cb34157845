/*
 * Checks PINs and session tokens, and makes an address that gives wrong ones wait longer and
 * longer. Login turns a right PIN into a random token kept in sessions_, oldest first, and Admit
 * looks for that token on later requests. Wrong tries are counted by address in failing_, PIN and
 * cookie apart, or in the shared overflow_ when the table can take no further address. A running
 * wait is checked before the secret, so even a right one is refused until it has passed. Tokens
 * that end move to ended_, so a browser still sending one is not counted as guessing.
 */
#include "pin_guard.h"

#include <algorithm>
#include <optional>

#include "net/system_random.h"
#include "same_secret.h"

namespace web {
namespace {

int FreeTries(Secret secret) {
    return secret == Secret::kPin ? kFreePinTries : kFreeCookieTries;
}

// The position in by_secret, PIN first; HasRoomFor unpacks the pair in this order, so the two have
// to change together.
std::size_t IndexOf(Secret secret) {
    return secret == Secret::kPin ? 0 : 1;
}

// Rounds up, so 1.2 s left is told as 2 and a peer that waits as told is not early. Callers ask
// only while next_try is still ahead, so the result is at least 1.
std::chrono::seconds WaitUntil(GuardClock::time_point next_try, GuardClock::time_point now) {
    return std::chrono::ceil<std::chrono::seconds>(next_try - now);
}

// Compares with every token, without ending at the first match, so that
// the time taken tells nothing of which one (or whether one) matched.
template <typename Tokens, typename TokenOf>
bool AnyMatches(std::string_view given, const Tokens& tokens, TokenOf token_of) {
    bool found = false;
    // The |= evaluates its right side each time; a || would skip the comparison once one had
    // matched.
    for (const auto& held : tokens) found |= SameSecret(given, token_of(held));
    return found;
}

}  // namespace

// Sessions opened with the former PIN end with it. The counts of wrong tries and their waits stay.
void PinGuard::SetPin(PinCheck pin) {
    pin_ = std::move(pin);
    EndSessions();
}

Verdict PinGuard::Login(std::string_view peer, std::string_view given, GuardClock::time_point now) {
    if (!asks()) return {Verdict::Kind::kRight, {}, {}};
    const Tries* known = FoundTries(peer, Secret::kPin);
    // An address without an entry, when no room can be made for one, is held to the wait that all
    // such addresses share. HasRoomFor may erase entries, but it runs only when known is null, so
    // no pointer into the table is left dangling.
    if (known == nullptr && !HasRoomFor(now)) known = &overflow_.by_secret[IndexOf(Secret::kPin)];
    if (known != nullptr && known->next_try > now) {
        // A try during the wait is neither checked nor counted, so it does not lengthen the wait.
        return {Verdict::Kind::kLockedOut, WaitUntil(known->next_try, now), {}};
    }
    if (!pin_(given)) {
        Tries& tries = TriesOf(peer, Secret::kPin, now);
        return {Verdict::Kind::kWrong, CountWrong(tries, Secret::kPin, now), {}};
    }
    // A right PIN clears the address's cookie count along with its PIN count, as both sit in one
    // entry; overflow_ is left alone, being shared with others.
    if (const auto found = failing_.find(peer); found != failing_.end()) failing_.erase(found);
    // Made before the oldest session gives way below, so a failing generator costs nobody their
    // session.
    std::optional<std::string> token = net::RandomToken();
    if (!token) return {Verdict::Kind::kNoToken, {}, {}};
    // At the limit the session opened first ends, whether or not it is in use; its token is
    // remembered in ended_, which is held to the same size.
    if (sessions_.size() >= kMaxPinSessions) {
        ended_.push_back(std::move(sessions_.front().token));
        sessions_.pop_front();
        if (ended_.size() > kMaxPinSessions) ended_.pop_front();
    }
    // Stores a copy of the token, since the next line moves the original out to the caller.
    sessions_.push_back({*token, now});
    return {Verdict::Kind::kRight, {}, std::move(*token)};
}

Verdict PinGuard::Admit(std::string_view peer, std::string_view token, GuardClock::time_point now) {
    if (!asks()) return {Verdict::Kind::kRight, {}, {}};
    // Comes before the comparison, so a token past its lifetime is found in ended_ and no longer
    // in sessions_.
    LapseSessions(now);
    // A request without a cookie is no guess: it is not counted, nor held to a wait.
    if (token.empty()) return {};
    const Tries* known = FoundTries(peer, Secret::kCookie);
    if (known == nullptr && !HasRoomFor(now)) {
        known = &overflow_.by_secret[IndexOf(Secret::kCookie)];
    }
    if (known != nullptr && known->next_try > now) {
        return {Verdict::Kind::kLockedOut, WaitUntil(known->next_try, now), {}};
    }
    // A match leaves the address's wrong tries as they are, unlike a right PIN in Login.
    if (AnyMatches(token, sessions_,
                   [](const Session& s) -> const std::string& { return s.token; })) {
        return {Verdict::Kind::kRight, {}, {}};
    }
    // This token was right once, so its browser is merely out of date and gets no count against
    // its address.
    if (Ended(token)) return {};
    Tries& tries = TriesOf(peer, Secret::kCookie, now);
    return {Verdict::Kind::kWrong, CountWrong(tries, Secret::kCookie, now), {}};
}

// Finds or makes the counter for a wrong try. The reference points into failing_ or overflow_, so
// use it before anything is erased from the table.
PinGuard::Tries& PinGuard::TriesOf(std::string_view peer, Secret secret,
                                   GuardClock::time_point now) {
    auto found = failing_.find(peer);
    if (found == failing_.end()) {
        if (!HasRoomFor(now)) return overflow_.by_secret[IndexOf(secret)];
        // Reached only when HasRoomFor has said yes, which keeps the table within
        // kMaxFailingAddresses.
        found = failing_.emplace(std::string(peer), Failing{}).first;
    }
    return found->second.by_secret[IndexOf(secret)];
}

// Only looks, and adds no entry, so an address that has done nothing wrong takes up no room. Null
// means no entry; an entry made for the other secret gives a counter still at its start.
const PinGuard::Tries* PinGuard::FoundTries(std::string_view peer, Secret secret) const {
    const auto found = failing_.find(peer);
    return found == failing_.end() ? nullptr : &found->second.by_secret[IndexOf(secret)];
}

std::chrono::seconds PinGuard::CountWrong(Tries& tries, Secret secret, GuardClock::time_point now) {
    ++tries.wrong;
    tries.last_wrong = now;
    // If FreeTries gave 5, wrong tries 1 to 4 would make this -4 to -1 and cost nothing; the fifth
    // would make it 0 and bring kFirstTryDelay, the sixth twice that, up to kMaxTryDelay.
    const int past_free = tries.wrong - FreeTries(secret);
    if (past_free < 0) return std::chrono::seconds{0};
    // Doubling past 2^9 s is past the cap already; the shift stays small.
    const std::chrono::seconds wait =
        std::min(kMaxTryDelay, kFirstTryDelay * (std::int64_t{1} << std::min(past_free, 9)));
    tries.next_try = now + wait;
    return wait;
}

// An address may be forgotten only once its wait has passed, and the one
// with the fewest wrong tries goes first: an address cannot buy its own
// delay off by making the table overflow, since every address it uses to
// fill the table must earn its place with wrong tries of its own.
bool PinGuard::HasRoomFor(GuardClock::time_point now) {
    if (failing_.size() < kMaxFailingAddresses) return true;
    auto dropped = failing_.end();
    int fewest = 0;
    GuardClock::time_point oldest{};
    for (auto it = failing_.begin(); it != failing_.end(); ++it) {
        const auto& [pin, cookie] = it->second.by_secret;
        // A wait running for either secret keeps the whole entry, since erasing it would lift that
        // wait.
        if (pin.next_try > now || cookie.next_try > now) continue;
        const int wrong = pin.wrong + cookie.wrong;
        const GuardClock::time_point last = std::max(pin.last_wrong, cookie.last_wrong);
        // The first candidate is taken as it is, because fewest and oldest mean nothing until
        // then. After that 2 wrong tries go before 3, and between two entries with 2 the one whose
        // last wrong try is older goes.
        if (dropped == failing_.end() || wrong < fewest || (wrong == fewest && last < oldest)) {
            dropped = it;
            fewest = wrong;
            oldest = last;
        }
    }
    // Every entry is still waiting, so none may go, and the caller falls back on overflow_.
    if (dropped == failing_.end()) return false;
    // Asking for room already drops an entry, so this is no mere query: call it only for an
    // address that has no entry of its own.
    failing_.erase(dropped);
    return true;
}

void PinGuard::EndSessions() {
    // Moved over oldest first, so the trimming below drops the tokens that ended longest ago.
    for (Session& session : sessions_) ended_.push_back(std::move(session.token));
    sessions_.clear();
    while (ended_.size() > kMaxPinSessions) ended_.pop_front();
}

void PinGuard::LapseSessions(GuardClock::time_point now) {
    // Sessions stand in the order they were opened, so the first one young enough ends the search.
    // The lifetime runs from opening and is not extended by use.
    while (!sessions_.empty() && now - sessions_.front().opened >= kSessionLifetime) {
        ended_.push_back(std::move(sessions_.front().token));
        sessions_.pop_front();
        if (ended_.size() > kMaxPinSessions) ended_.pop_front();
    }
}

// Knows only the last kMaxPinSessions ended tokens; an older one is no longer recognised, and
// Admit counts it as a wrong cookie.
bool PinGuard::Ended(std::string_view token) const {
    return AnyMatches(token, ended_, [](const std::string& s) -> const std::string& { return s; });
}

}  // namespace web
