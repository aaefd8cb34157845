// The one show-control intake: every request that show control makes (OSC,
// the web, and whatever comes next) is decided here, once, whatever carried
// it: no switcher, an AUTO running, the state wanted of FTB or STILL (the
// key only when a read begun after the request shows the switcher the other
// way), a scene, a cue list's word, a sync, and the log line. A transport
// only decodes its messages into a ShowRequest and encodes the answer it is
// given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bounded_log.h"
#include "link/device_link.h"
#include "link/operator_commands.h"
#include "link/switcher_state.h"
#include "log_budget.h"
#include "net/system.h"
#include "show_commands.h"
#include "show_request.h"
#include "wanted_toggles.h"

namespace bridge {

// What became of a cue word, in the intake's answer's terms: 202 taken, 409
// not in this phase of the show, 404 no such cue list, 400 a file refused,
// 503 no switcher; why, from 300 on.
struct CueAnswer {
    int status = 202;
    std::string error;
};

// What the intake needs of the session it feeds.
class IntakeHost {
  public:
    virtual ~IntakeHost() = default;
    virtual bool HasSwitcher() const = 0;
    // Queues the request behind the operator's, as asker's ("osc", "web",
    // "cue:Welcome/2"); false when it was dropped (too many wait).
    virtual bool Submit(const devlink::OperatorRequest& request, const std::string& asker) = 0;
    // A state read that begins after now; true when it joins one asked
    // already, which answers this ask too.
    virtual bool AskRead() = 0;
    // An exchange with the switcher is under way: a read of it may have been
    // answered before the request came.
    virtual bool ExchangeRunning() const = 0;
    // No take waits to be confirmed.
    virtual bool TakesSettled() const = 0;
    // Save or recall the scene of this plain name; its end is told apart.
    virtual void Scene(bool save, const std::string& name) = 0;
    // The session's cue show: load the list of this plain name (kLoad), or
    // GO, Skip or Stop. A host with no cue show has no lists.
    virtual CueAnswer Cue(CueWord /*word*/, const std::string& /*list*/) {
        return {404, "no cue lists here"};
    }
};

// Log lines about received requests, per second; the rest are counted. A
// request taken costs no exchange of its own (the session's queue merges
// and drops them), so a flood of good ones is capped like any other.
inline constexpr std::size_t kReceivedLinesPerSecond = 20;
// States wanted that wait for their read; more are answered 503.
inline constexpr std::size_t kMaxWaitingStates = 64;

// The outcome of a request, in HTTP's terms, which every transport can say
// in its own: 200 the switcher is there already, 202 taken, 400 a bad
// request, 404 not offered over this transport, 409 in conflict (an AUTO
// runs; a later state wanted replaced this one), 503 not now.
struct IntakeAnswer {
    int status = 202;
    std::string request;  // what was sent or asked: "PGM 3", "SYNC"
    std::string error;    // why, from 300 on
    bool joined = false;  // a sync joins the read asked already
    bool already = false;
    // A frame is on its way for it: the answer may wait until it has left.
    bool sends = false;
};

class ShowControlIntake {
  public:
    // Called once for each request, at once or when a read has decided it.
    using Answered = std::function<void(const IntakeAnswer&)>;

    ShowControlIntake(net::System& system, IntakeHost& host, BridgeLog log);
    ShowControlIntake(const ShowControlIntake&) = delete;
    ShowControlIntake& operator=(const ShowControlIntake&) = delete;

    // owner: who waits for the answer (withdrawn with Withdraw).
    void Take(const ShowRequest& request, Answered answered, const void* owner = nullptr);
    // The answers owner waits for are not given: it is going away.
    void Withdraw(const void* owner);

    // What the session tells: every state read that ended, every request sent.
    void OnStateRead(devlink::StateRead outcome, const devlink::SwitcherAllData& state);
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent);

    // A line about something received, within the lines' budget.
    void LogReceived(const std::string& line);
    // Lines held back by the budget in seconds gone by, once.
    std::size_t TakeHeldBack();
    // Requests not sent since the last call, for want of a switcher.
    std::size_t TakeNotSent();

  private:
    struct Waiting {
        ShowRequest request;
        const StateToggle* toggle;
        bool on;
        Answered answered;
        const void* owner;
    };

    IntakeAnswer Decide(const ShowRequest& request, const RequestAction& action);
    IntakeAnswer WantState(const ShowRequest& request, const RequestAction& action,
                           Answered& answered, const void* owner, bool& waits);
    void Decided(const WantedToggles::Decision& decision);
    std::string LatestAsker(const StateToggle& toggle) const;
    bool AutoRunning();
    // kAlready: a line about it has been written, but for the web's own.
    enum class Told { kNot, kAlready };
    void Answer(const ShowRequest& request, const IntakeAnswer& answer, const Answered& answered,
                Told told = Told::kNot);
    void LogTaken(const ShowRequest& request, const std::string& what);

    net::System& system_;
    IntakeHost& host_;
    BridgeLog log_;
    LogBudget received_lines_{kReceivedLinesPerSecond};
    WantedToggles wanted_;
    std::vector<Waiting> waiting_;  // kMaxWaitingStates at most
    // An AUTO taken, until its take is confirmed (or its window has passed).
    std::optional<std::uint32_t> auto_since_ms_;
    bool auto_sent_ = false;
    std::size_t not_sent_ = 0;
};

}  // namespace bridge
