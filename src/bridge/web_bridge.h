// The web panel on a switcher session: pages and scripts tap the same
// commands as OSC (the operator's command table, into the session's one
// queue behind the operator), and see the switcher as the session's reads
// announce it. The web server runs on a thread of its own; this side runs
// on the session's, whose host waits on the wake socket beside its others
// and calls Poll when it turns readable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bounded_log.h"
#include "log_budget.h"
#include "osc_commands.h"
#include "session/switcher_session.h"
#include "wanted_toggles.h"
#include "web/web_server.h"

namespace bridge {

// How long what was refused may wait for the log: a host whose other work
// leaves it longer idle calls Poll at least this often.
inline constexpr std::uint32_t kWebLogLookMs = 1000;
// Toggle states asked for that wait for their read; more are answered 503.
inline constexpr std::size_t kMaxWantedFromWeb = 64;

class WebBridge final : private session::SessionObserver {
  public:
    WebBridge(session::SwitcherSession& session, web::WebOptions options, BridgeLog log);
    // Stops the server and logs what it refused since the last line.
    ~WebBridge() override;
    WebBridge(const WebBridge&) = delete;
    WebBridge& operator=(const WebBridge&) = delete;

    // Listens; false, logged, when the port cannot be had.
    bool Open();
    std::uint16_t port() const { return server_.port(); }
    // Readable when commands wait for Poll (a real socket, on loopback).
    net::SocketHandle WakeSocket() const { return server_.WakeSocket(); }
    // Carries out and answers the commands waiting, and logs what was
    // refused; the log's lines may wait for the host's next turn.
    void Poll();
    // Poll's first half, for a host that runs the session's exchanges next:
    // the commands are carried out and their answers kept until a frame has
    // left (or the next Poll), so that handing them to the server's thread
    // does not hold the frame back.
    void CarryWaiting();

    // A take the session could not confirm, shown on the pages.
    void OnUnconfirmed(const std::string& text);
    // vaz-ctl serve is still searching for its switcher.
    void OnSearchUnanswered();

  private:
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override;
    void OnRecordRead(const session::RecordRead& read) override;
    // Nothing while the answer waits for a state read.
    std::optional<web::WebAnswer> Carry(const web::WebCall& call);
    void WantState(const web::WebCall& call, const OscAction& action);
    void Decide(const WantedToggles::Decision& decision);
    // An answer is logged, then leaves with the next AnswerCarried, after the
    // frames of the turn, or at once.
    enum class Leaves { kAfterTheFrames, kNow };
    void Keep(const web::WebCall& call, web::WebAnswer answer, Leaves leaves);
    void AnswerCarried();
    bool AutoRunning();
    void Publish();
    // A line at most every kRefusalLineMs, but for the last one.
    enum class Wait { kForTheLinesPause, kNo };
    void LogRefusals(Wait wait);

    session::SwitcherSession& session_;
    BridgeLog log_;
    web::WebServer server_;
    bool read_once_ = false;
    bool online_ = false;
    std::optional<std::uint32_t> silent_since_ms_;
    std::string unconfirmed_;
    // An AUTO taken, until its take is confirmed (or its window has passed).
    std::optional<std::uint32_t> auto_since_ms_;
    bool auto_sent_ = false;
    LogBudget received_lines_;
    std::vector<std::pair<std::uint64_t, web::WebAnswer>> carried_;
    // FTB 1 and STILL 0 wait for a read that begins after them, as on OSC.
    WantedToggles wanted_;
    struct WantedFromWeb {
        web::WebCall call;
        const StateToggle* toggle;
        bool on;
    };
    std::vector<WantedFromWeb> wanting_;  // kMaxWantedFromWeb at most
    web::WebRefusals refused_;
    std::optional<std::uint32_t> last_refusal_line_ms_;
};

}  // namespace bridge
