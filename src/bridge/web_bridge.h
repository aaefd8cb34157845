// The web panel on a switcher session: pages and scripts tap the same
// commands as OSC (the operator's command table, into the session's one
// queue behind the operator, and the cue list's GO, Skip and Stop), and see
// the switcher as the session's reads announce it, and the cue show. The
// web server runs on a thread of its own; this side runs on the session's,
// whose host waits on the wake socket beside its others and calls
// CarryWaiting when it turns readable; the answers and the log's lines
// follow in the session's turns.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bounded_log.h"
#include "log_budget.h"
#include "session/switcher_session.h"
#include "session_intake.h"
#include "web/web_server.h"

namespace bridge {

// How long the server's lines (a wrong PIN) and what it refused may wait for
// the log: the session's turns look at them at least this often. (The
// refusals still make a line at most once a second.)
inline constexpr std::uint32_t kWebLogLookMs = 200;

class WebBridge final : private session::SessionObserver, private session::PeriodicWork {
  public:
    // The intake is the session's: whatever a page or script asks for is
    // decided there, as OSC's requests are.
    WebBridge(SessionIntake& intake, web::WebOptions options, BridgeLog log);
    // Stops the server and logs what it refused since the last line.
    ~WebBridge() override;
    WebBridge(const WebBridge&) = delete;
    WebBridge& operator=(const WebBridge&) = delete;

    // Listens; false, logged, when the port cannot be had.
    bool Open();
    std::uint16_t port() const { return server_.port(); }
    // Readable when commands wait for CarryWaiting (a real socket, on loopback).
    net::SocketHandle WakeSocket() const { return server_.WakeSocket(); }
    // Carries out the commands waiting. Their answers are kept until a frame
    // has left, or until the end of the session's next turn, so that handing
    // them to the server's thread does not hold the frame back.
    void CarryWaiting();

    // A take the session could not confirm, shown on the pages.
    void OnUnconfirmed(const std::string& text);
    // vaz-ctl serve is still searching for its switcher.
    void OnSearchUnanswered();

  private:
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override;
    void OnRecordRead(const session::RecordRead& read) override;
    void Carry(const web::WebCall& call);
    // An answer leaves with the next AnswerCarried, after the frames of the
    // turn, or at once.
    enum class Leaves { kAfterTheFrames, kNow };
    void Keep(std::uint64_t id, const IntakeAnswer& answer, Leaves leaves);
    void AnswerCarried();
    // In the session's turns: the answers carried, then what was refused.
    std::optional<std::uint32_t> MsUntilDue() override;
    void RunDue() override;
    // The pages' message with the switcher's state and the cue show; the
    // cue show for GET /api/cue.
    void Publish();
    // A line at most every kRefusalLineMs, but for the last one.
    enum class Wait { kForTheLinesPause, kNo };
    void LogRefusals(Wait wait);

    session::SwitcherSession& session_;
    ShowControlIntake& intake_;
    BridgeLog log_;
    web::WebServer server_;
    bool read_once_ = false;
    bool online_ = false;
    std::optional<std::uint32_t> silent_since_ms_;
    std::string unconfirmed_;
    LogBudget received_lines_;
    std::vector<std::pair<std::uint64_t, web::WebAnswer>> carried_;
    bool carrying_ = false;  // in CarryWaiting: answers wait for the frames
    web::WebRefusals refused_;
    std::optional<std::uint32_t> last_refusal_line_ms_;
    std::optional<std::uint32_t> last_look_ms_;
    session::PeriodicRegistration timing_{session_, *this};
    const cue::CueShow& cues_;
    // Last: the pages follow the cue show while the rest is there.
    CueListeners::Handle cue_listening_;
};

}  // namespace bridge
