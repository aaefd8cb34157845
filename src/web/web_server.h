// The web panel's server: HTTP and WebSocket by Boost.Beast on an I/O thread
// of its own. It serves the built-in pages and the state it was last given,
// and hands every command to the thread that owns the switcher's session:
// that thread takes them (TakeCalls), carries them out in the session's
// queue and answers each one (Answer). It need not look for them: the wake
// socket turns readable when a command waits. Everything received is bounded; what
// is refused is counted for the log, and what the log lines show of it is
// left for their taker to make safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pin_guard.h"
#include "web_routes.h"

namespace web {

inline constexpr std::size_t kMaxConnections = 32;
// A browser holds one connection for each page open (its WebSocket) and one
// or two besides; a PC showing the panel and every tally page needs 7.
inline constexpr std::size_t kMaxConnectionsPerAddress = 8;
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
inline constexpr std::size_t kMaxBodyBytes = 256;
// A chunk's extensions ("1;a=..."), which the parser holds whole.
inline constexpr std::size_t kMaxChunkExtensionBytes = 256;
// What a connection's read buffer may hold: a header, a body and a chunk
// line at their bounds. Past it the request is refused as too large.
inline constexpr std::size_t kMaxRequestBufferBytes =
    kMaxHeaderBytes + kMaxBodyBytes + kMaxChunkExtensionBytes + 64;
inline constexpr std::size_t kMaxWebSocketMessageBytes = 256;
// A page's taps per second; the rest are dropped and counted, and a page
// that goes on past kMaxDroppedMessages is closed.
inline constexpr int kWebSocketMessagesPerSecond = 20;
inline constexpr int kMaxDroppedMessages = 100;
// An HTTP connection with no request for this long is closed; a WebSocket
// is pinged and closed when silent this long.
inline constexpr std::chrono::seconds kIdleTimeout{30};
// A request must have come whole this long after its first byte, however
// slowly its bytes trickle in.
inline constexpr std::chrono::seconds kRequestDeadline{10};
// Commands waiting for the session's thread; more are answered 503.
inline constexpr std::size_t kMaxWaitingCalls = 64;
// Log lines waiting for the session's thread; the rest are counted.
inline constexpr std::size_t kMaxWaitingLogLines = 64;
// What a log line holds of each received part of a request (its method,
// path, Origin, Host).
inline constexpr std::size_t kLoggedPartBytes = 64;

// A check against a PIN held in memory (given on the command line),
// compared without ending at the first difference, so that the time a
// wrong PIN takes tells nothing of the right one.
PinCheck SamePin(std::string pin);

struct WebOptions {
    std::uint32_t bind_ip = 0;  // host order; 0 for every IPv4 address
    std::uint16_t port = 0;     // 0: one the system picks (tests)
    PinCheck pin;               // none: no PIN; called on the server's I/O thread
    std::chrono::milliseconds request_deadline = kRequestDeadline;
    // What the PIN's lock-out and the sessions' lifetime go by; none: the
    // steady clock (tests stop it).
    std::function<GuardClock::time_point()> clock = {};
    // The commands the API offers, by their first word; called on the
    // server's I/O thread. None: every command path is 404.
    CommandOffer offers_command = {};
};

// A command from a page or a script, for the session's thread.
struct WebCall {
    std::uint64_t id = 0;
    std::vector<std::string> words;  // "pgm", "3"
    std::string peer;                // "A.B.C.D", for the log
};

struct WebAnswer {
    int status = 202;
    std::string json;  // the body: {"request":"PGM 3"} or {"error":"..."}
};

// What was refused since the last look, by reason.
struct WebRefusals {
    // kMaxConnections open already, or kMaxConnectionsPerAddress from one
    std::size_t connections = 0;
    // At the last refused connection: how many were open, and the address
    // that held the most of them.
    std::size_t open_count = 0;
    std::string busiest_peer;
    std::size_t busiest_count = 0;
    std::size_t oversize = 0;    // header, body or WebSocket message too large
    std::size_t malformed = 0;   // not HTTP, or not a WebSocket handshake
    std::size_t origin = 0;      // another site's page, or a name not this host's
    std::size_t pin = 0;         // without the PIN's cookie, or a wrong PIN
    std::size_t locked_out = 0;  // PIN or cookie tries while their address waits
    std::size_t flooded = 0;     // WebSocket messages past the rate, commands past the queue
    std::size_t log_lines = 0;   // log lines past kMaxWaitingLogLines
    std::size_t total() const {
        return connections + oversize + malformed + origin + pin + locked_out + flooded + log_lines;
    }
};

class WebServer {
  public:
    explicit WebServer(WebOptions options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens and starts the I/O thread; why not, when it cannot.
    std::optional<std::string> Start();
    // Closes every connection and ends the I/O thread; what it counted and
    // logged until then can still be taken. The destructor stops it too.
    void Stop();
    // The port it listens on.
    std::uint16_t port() const;

    // A UDP socket on 127.0.0.1 that turns readable when a command waits,
    // for the session's thread to wait on beside its own sockets. It is
    // connected to the server's own sender, so no other datagram reaches it;
    // TakeCalls empties it.
    std::intptr_t WakeSocket() const;

    // The session's thread's side, safe from any thread.
    std::vector<WebCall> TakeCalls();
    void Answer(std::uint64_t id, WebAnswer answer);
    // The switcher's record as JSON for GET /api/state (503 until the
    // first), and the pages' message, pushed to every page open.
    void PublishState(std::string record_json, std::string page_message);
    // The cue show as JSON for GET /api/cue; 404 until the first, for a
    // user that runs no cue lists.
    void PublishCue(std::string cue_json);
    WebRefusals TakeRefusals();
    // What was refused in a way worth a line, each naming the peer. What a
    // line holds of a request is as received, each part cut to
    // kLoggedPartBytes: raw bytes, to be made safe before they reach a
    // terminal.
    std::vector<std::string> TakeLogLines();
    // A new PIN (none: no PIN asked) for the logins to come; every session
    // the old one opened ends, and the pages it let in are closed.
    void SetPin(PinCheck pin);
    // Runs task on the I/O thread after all handed over before it. Tests
    // hold the thread with it to see what waits meanwhile.
    void RunOnIoThread(std::function<void()> task);

    // Its insides, with Boost.Beast: server_core.h.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace web
