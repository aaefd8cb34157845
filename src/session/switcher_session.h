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
#include <vector>

#include "exchange_queue.h"
#include "follow_schedule.h"
#include "link/device_link.h"
#include "link/operator_commands.h"
#include "session_host.h"
#include "session_observer.h"

namespace session {

class TakeConfirmation;
struct Unconfirmed;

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
    // One exchange; false once the task has ended.
    virtual bool Turn(SwitcherSession& session) = 0;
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
    std::int8_t chosen_index() const { return link_.m_device_index; }
    bool has_switcher() const;
    // The chosen switcher's record; all zero when none is chosen.
    const devlink::DeviceRecord& switcher() const { return link_.SelectedDevice(); }
    // The address the link last sent to or heard from.
    std::uint32_t peer_ip() const { return link_.m_peer_addr.ip; }
    // Opens the link's socket ahead of an exchange, so that a tool can stop
    // before anything is sent when the port is taken.
    bool OpenLink();
    // Whether the link's socket is open: between exchanges it never is.
    bool link_open() const { return link_.m_udpSockfd != net::kNoSocket; }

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
    const devlink::SwitcherAllData& record() const { return link_.m_switcher_all_data; }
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
    ExchangeQueue::Added SubmitBridgeRequest(const devlink::OperatorRequest& request);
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
    // How long until something is due: 0 while an exchange waits, nothing
    // while only a new request or ask can bring work.
    std::optional<std::uint32_t> MsUntilDue() const;
    // One turn: the follow read when it is due, then the next waiting
    // exchange if the host's moment allows one. True when one ran.
    bool RunDue();
    // Runs the task in the session's turns until it ends; false, and nothing
    // changes, while another runs. The caller keeps it alive meanwhile.
    bool StartTask(SessionTask& task);
    // Ends a task before its time (its owner is going away).
    void StopTask(const SessionTask& task);
    bool task_running() const { return task_ != nullptr; }

    void AddObserver(SessionObserver& observer);
    void RemoveObserver(SessionObserver& observer);

    net::System& system() { return system_; }

  private:
    // Tests look into the link and stage records without a switcher.
    friend struct SessionTestAccess;

    devlink::StateRead ReadAndAnnounce(bool background);
    void AnnounceSent(const devlink::Frame& frame, int sent);
    void WakeUp() const;
    bool SyncTooSoon() const;
    // A sync asked too soon joins the queue once its interval has passed.
    void QueueDeferredSync();
    // An acknowledgement stored the switcher's own value: the expected record takes it.
    std::optional<devlink::Acknowledgement> Acknowledged(
        std::uint8_t code, std::optional<devlink::Acknowledgement> acknowledgement);

    net::System& system_;
    devlink::DeviceLink link_;
    ExchangeQueue queue_;
    SessionHost default_host_;
    SessionHost* host_ = &default_host_;
    std::function<void()> wake_up_;
    std::vector<SessionObserver*> observers_;
    devlink::SwitcherAllData expected_;
    FollowSchedule follow_;
    SessionTask* task_ = nullptr;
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
