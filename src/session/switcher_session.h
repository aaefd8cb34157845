// One switcher session: the link, the switcher chosen, the last record read
// and the one queue of exchanges, for the program and for vaz-ctl. The
// operator's requests go at once; the bridge's requests and the background
// reads wait in the queue for a quiet moment, one exchange at a time; and
// everything sent or read is announced to the observers. No Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_queue.h"
#include "follow_schedule.h"
#include "link/device_link.h"
#include "link/operator_commands.h"
#include "periodic_work.h"
#include "session_host.h"
#include "session_observer.h"

namespace session {

class TakeConfirmation;
struct Unconfirmed;

// A setting the switcher acknowledges (PIP size, border, position, output
// format): its code and value, a position in two bytes.
struct AckedRequest {
    std::uint8_t code = 0;
    std::uint16_t value = 0;
    friend bool operator==(const AckedRequest&, const AckedRequest&) = default;
};

// Who asked for a request the operator's keys made, and for a repair that
// sends one again to mend a take.
inline constexpr std::string_view kOperatorAsker = "key";
inline constexpr std::string_view kRepairAsker = "confirmation";

// Reads asked from outside (AskSync) begin at least this far apart, whoever
// asks: a flood of syncs costs the switcher no more than this.
inline constexpr std::uint32_t kMinReadIntervalMs = 50;
class SwitcherSession;

// Work of many exchanges (a scene's recall), run one exchange a turn of the
// session's, after the operator's and show control's and only at a quiet
// moment (no AUTO running, no slider held, no box open).
class SessionTask {
  public:
    virtual ~SessionTask() = default;
    // What it is, as a refusal names what runs: "a recall".
    virtual std::string_view what() const = 0;
    // One exchange; false once the task has ended.
    virtual bool Turn(SwitcherSession& session) = 0;
    // Once ended: why it did not do its work; nothing when it did.
    virtual std::optional<std::string> failure() const = 0;
    // True once each time it has moved on to something its host may tell
    // (a recall's plan, known once the first read is taken).
    virtual bool TakeProgress() { return false; }
    // How long until its next turn: 0 at once, nothing while only something
    // the session hears of (a read, a request sent) can move it on.
    virtual std::optional<std::uint32_t> MsUntilTurn() const { return 0; }
    // Who asks for what its turn sends ("scene:sermon", "cue:Welcome/2");
    // empty gives what().
    virtual std::string asker() const { return {}; }
};

class SwitcherSession {
  public:
    SwitcherSession(net::System& system, devlink::LinkMessages& messages);
    ~SwitcherSession();
    SwitcherSession(const SwitcherSession&) = delete;
    SwitcherSession& operator=(const SwitcherSession&) = delete;

    // Choosing a switcher.
    bool StartNetwork() { return link_.StartNetwork(); }
    devlink::SearchResult Search() { return link_.SearchDevices(); }
    std::span<const devlink::DeviceRecord> found() const;
    // Chooses a found entry (its list row), or none with -1; closes the link.
    void Choose(int index);
    std::int8_t chosen_index() const { return link_.chosen_index(); }
    bool has_switcher() const;
    // The chosen switcher's record; all zero when none is chosen.
    const devlink::DeviceRecord& switcher() const { return link_.SelectedDevice(); }
    // The address the link last sent to or heard from.
    std::uint32_t peer_ip() const { return link_.peer().ip; }
    // Opens the link's socket ahead of an exchange, so that a tool can stop
    // before anything is sent when the port is taken.
    bool OpenLink();
    // Whether the link's socket is open: between exchanges it never is.
    bool link_open() const { return link_.socket_open(); }

    // The operator's requests, sent at once.
    int Send(const devlink::OperatorRequest& request,
             const std::function<void(int)>& before_close = {});
    int SendFrame(const devlink::Frame& frame);
    std::optional<devlink::Acknowledgement> SendAcked(std::uint8_t code,
                                                      std::span<const std::uint8_t> payload);
    std::optional<devlink::Acknowledgement> SendAcked(std::uint8_t code, std::uint8_t argument);
    std::optional<devlink::Acknowledgement> SendAckedPosition(std::uint8_t code,
                                                              std::uint16_t position);

    // A state read now, as a new panel and SYNCHORN make it.
    devlink::StateRead Read();
    const devlink::SwitcherAllData& record() const { return link_.record(); }
    // A new panel starts from an all-zero record.
    void ClearRecord();
    // The record as our requests since the last read leave it (an AUTO
    // counts once it has run): what the panel's keys show until a read.
    const devlink::SwitcherAllData& expected_record() const { return expected_; }

    // The queue. The host decides when its exchanges run.
    // Null gives the host back: always quiet, no keys to press.
    void SetHost(SessionHost* host) { host_ = host != nullptr ? host : &default_host_; }
    // Called whenever something is queued, so the host can look for a moment.
    void SetWakeUp(std::function<void()> wake_up) { wake_up_ = std::move(wake_up); }
    // asker: who asked for it ("osc", "web", "cue:Welcome/2").
    ExchangeQueue::Added SubmitBridgeRequest(const devlink::OperatorRequest& request,
                                             std::string asker = "show control");
    // A read for the session's own schedule (following, confirmation).
    void AskRead();
    // A read asked from outside (a sync from OSC or the web, a state wanted
    // by show control), to begin after the ask: at once, or once
    // kMinReadIntervalMs have passed since the last such read began.
    // kJoined: one waits already, and answers this ask too.
    enum class ReadAsk { kAsked, kJoined };
    ReadAsk AskSync();
    // A request sent again to mend a take, ahead of show control's.
    // False when the same one waits already.
    bool SubmitRepair(const devlink::OperatorRequest& request);
    // Runs the next waiting exchange if the host's moment allows one; true
    // when one ran (or was settled without the switcher).
    bool RunNext();
    const ExchangeQueue& queue() const { return queue_; }
    ExchangeQueue::Dropped TakeDropped() { return queue_.TakeDropped(); }

    // The session's own timing. Its host runs RunDue once MsUntilDue has
    // passed and at once after a wake-up; the panel's pump, vaz-ctl serve and
    // --verify are the same few lines around it.
    // Reads the switcher every period_ms on behalf of who (0 withdraws the
    // ask); the shortest period asked is kept, and any read starts it again.
    void Follow(const void* who, std::uint32_t period_ms);
    std::uint32_t follow_period_ms() const { return follow_.period_ms(); }
    // A follow read now, as when one is due: only while a switcher is chosen
    // and the host shows what it reads.
    void FollowNow();
    // Confirms each take by a read, mends what may be mended and reports the
    // rest; an empty report stops it. Off, the wire carries only what was
    // asked for.
    void ConfirmTakes(std::function<void(const Unconfirmed&)> report);
    bool confirming_takes() const;
    // Nothing waits to be confirmed.
    bool takes_settled() const;
    // How long until something is due, the periodic work's included: 0
    // while an exchange waits, nothing while only a new request or ask can
    // bring work.
    std::optional<std::uint32_t> MsUntilDue() const;
    // One turn: the follow read when it is due, then the next waiting
    // exchange if the host's moment allows one, then the periodic work that
    // is due, after the turn's frames. True when an exchange or a task's
    // turn ran.
    bool RunDue();
    // Work done in RunDue when it says it is due, in the order added; its
    // owner removes it before it goes (PeriodicRegistration does both).
    void AddPeriodicWork(PeriodicWork& work);
    void RemovePeriodicWork(const PeriodicWork& work);
    // Registered work became due sooner: the host looks again.
    void PeriodicWorkDueSooner() const { WakeUp(); }
    // Runs the task in the session's turns until it ends; false, and nothing
    // changes, while another runs. The caller keeps it alive meanwhile.
    bool StartTask(SessionTask& task);
    // Ends a task before its time (its owner is going away).
    void StopTask(const SessionTask& task);
    bool task_running() const { return task_ != nullptr; }
    // The task running, or null.
    const SessionTask* task() const { return task_; }

    // A task's or a page's request, carried out as the host's own (the
    // panel: its key's lamps and timers, then the frame), or sent as it is.
    void Submit(const devlink::OperatorRequest& request);
    // A setting the switcher acknowledges, from a page or a task: sent and
    // its acknowledgement waited for, a position in its two bytes.
    std::optional<devlink::Acknowledgement> SubmitAcked(const AckedRequest& request);

    // Who asked for the request being announced, for those who record it:
    // kOperatorAsker for the operator's own keys, the queue's asker for
    // show control's, kRepairAsker for a repair, a task's own for its turn's.
    const std::string& asker() const { return asker_; }

    void AddObserver(SessionObserver& observer);
    void RemoveObserver(SessionObserver& observer);

    net::System& system() { return system_; }

  private:
    // Tests look into the link and stage records without a switcher.
    friend struct SessionTestAccess;

    devlink::StateRead ReadAndAnnounce(bool background);
    void AnnounceSent(const devlink::OperatorRequest& request, int sent);
    void WakeUp() const;
    bool SyncTooSoon() const;
    // The follow read when due, then the queue, then the task.
    bool RunTurn();
    // Runs the periodic work that is due, unless an exchange is under way.
    void RunPeriodicWork();
    // Runs what asks, with asker() naming who asked meanwhile.
    void AskedBy(std::string asker, const std::function<void()>& what);
    // A sync asked too soon joins the queue once its interval has passed.
    void QueueDeferredSync();
    // An acknowledgement stored the switcher's own value: the expected record takes it.
    std::optional<devlink::Acknowledgement> Acknowledged(
        std::uint8_t code, std::optional<devlink::Acknowledgement> acknowledgement);

    net::System& system_;
    devlink::DeviceLink link_;
    // The request of the exchange under way, announced the moment its frame
    // has left; none for frames that carry no operator's request.
    std::optional<devlink::OperatorRequest> sending_;
    std::string asker_{kOperatorAsker};
    ExchangeQueue queue_;
    SessionHost default_host_;
    SessionHost* host_ = &default_host_;
    std::function<void()> wake_up_;
    std::vector<SessionObserver*> observers_;
    devlink::SwitcherAllData expected_;
    FollowSchedule follow_;
    SessionTask* task_ = nullptr;
    std::vector<PeriodicWork*> periodic_;
    // In a turn or in periodic work: an exchange may run the host's event
    // loop, and with it RunDue again.
    bool in_turn_ = false;
    std::optional<std::uint32_t> last_sync_ms_;  // when the last sync's read began
    bool sync_queued_ = false;                   // the read queued answers a sync
    bool sync_deferred_ = false;                 // a sync waits out kMinReadIntervalMs
    // Made with the session, so that it hears of every request and read
    // before those who show them.
    std::unique_ptr<TakeConfirmation> confirmation_;
};

// The session as a handler reaches it; null, after the trace line that says
// so, when the window was given none.
SwitcherSession* SessionOrTrace(SwitcherSession* session);

// The state read as the panel makes it: with no session, a trace line and
// nothing sent.
devlink::StateRead ReadSwitcherState(SwitcherSession* session);

}  // namespace session
