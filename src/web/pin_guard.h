// Who may use the web panel when it asks for a PIN: the PIN's tries and the
// session cookies it hands out, both limited per address. No Beast and no
// clock of its own (the caller says what time it is), so the lock-out and a
// session's lifetime are tested without waiting.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace web {

// Whether a PIN a page sends is the one asked for.
using PinCheck = std::function<bool(std::string_view given)>;

using GuardClock = std::chrono::steady_clock;

// Wrong tries from one address before each further one waits: 1 s, then
// twice as long after each wrong one, up to kMaxTryDelay.
inline constexpr int kFreePinTries = 3;
// A cookie that names no session: a page may still carry one from before a
// restart, so a few more go free than PINs do. 128 bits are past guessing;
// the delay bounds the work.
inline constexpr int kFreeCookieTries = 10;
inline constexpr std::chrono::seconds kFirstTryDelay{1};
inline constexpr std::chrono::seconds kMaxTryDelay{5 * 60};
// Addresses whose wrong tries are counted: more than a LAN host can claim
// in a /20, so that only a flood from far more addresses than that ever
// shares one count with an address that is not failing.
inline constexpr std::size_t kMaxFailingAddresses = 4096;
// Sessions opened by the PIN at most; the oldest goes first.
inline constexpr std::size_t kMaxPinSessions = 64;
inline constexpr std::chrono::hours kSessionLifetime{12};

enum class Secret { kPin, kCookie };

struct Verdict {
    enum class Kind {
        kRight,      // the PIN, or a cookie of a session open
        kMissing,    // no cookie, or one of a session that has ended: log in
        kWrong,      // counted against the address
        kLockedOut,  // not even checked: the address waits
        kNoToken,    // the right PIN, but the system's generator failed
    };
    Kind kind = Kind::kMissing;
    // kLockedOut: how long till the next try is checked; kWrong: the wait
    // this wrong try began (0: none).
    std::chrono::seconds wait{0};
    std::string token;  // kRight from Login: the new session's cookie
};

class PinGuard {
  public:
    explicit PinGuard(PinCheck pin) : pin_(std::move(pin)) {}

    bool asks() const { return static_cast<bool>(pin_); }
    // A new PIN (or none) ends every session.
    void SetPin(PinCheck pin);

    Verdict Login(std::string_view peer, std::string_view given, GuardClock::time_point now);
    // Whether a request carrying this cookie (empty: none) may go on.
    Verdict Admit(std::string_view peer, std::string_view token, GuardClock::time_point now);

  private:
    struct Tries {
        int wrong = 0;
        GuardClock::time_point next_try{};  // checked again from here on
        GuardClock::time_point last_wrong{};
    };
    struct Failing {
        std::array<Tries, 2> by_secret;  // by Secret
    };
    struct Session {
        std::string token;
        GuardClock::time_point opened;
    };

    // The address's tries of this secret; nothing when it is not failing
    // and the table has no room, in which case it shares overflow_.
    Tries& TriesOf(std::string_view peer, Secret secret, GuardClock::time_point now);
    const Tries* FoundTries(std::string_view peer, Secret secret) const;
    std::chrono::seconds CountWrong(Tries& tries, Secret secret, GuardClock::time_point now);
    bool HasRoomFor(GuardClock::time_point now);
    void EndSessions();
    void LapseSessions(GuardClock::time_point now);
    bool Ended(std::string_view token) const;

    PinCheck pin_;
    std::map<std::string, Failing, std::less<>> failing_;
    // Addresses that fail while the table is full of others still waiting
    // share these tries.
    Failing overflow_;
    std::deque<Session> sessions_;
    // Cookies of ended sessions, so that a page still holding one is asked
    // to log in instead of being counted as guessing.
    std::deque<std::string> ended_;
};

}  // namespace web
