// The show-control bridge for one switcher: OSC commands in, OSC feedback and
// TSL UMD 5.0 tally out. It has no thread and never touches the link itself:
// what a message asks for goes to the show-control intake, and the host
// (vaz-ctl serve, or the panel) tells it what the switcher shows. The host watches the
// OSC socket (a QSocketNotifier in a window) and calls OnOscReadable when it
// is readable, runs its periodic work when MsUntilDue says (registered with the
// session, whose turns are the only clock), and queues what the bridge asks
// for behind its own exchanges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bounded_log.h"
#include "bridge_options.h"
#include "link/device_link.h"
#include "link/operator_commands.h"
#include "link/switcher_state.h"
#include "net/system.h"
#include "osc_commands.h"
#include "osc_message.h"
#include "session/periodic_work.h"
#include "show_control_intake.h"
#include "subscribe_confirmations.h"
#include "subscriber_list.h"
#include "tsl_umd.h"

namespace bridge {

class BridgeHost {
  public:
    virtual ~BridgeHost() = default;
    // Read the switcher's state, then report with Bridge::OnStateRead.
    virtual void ReadState() = 0;
};

// An OSC datagram larger than this is dropped: every message the bridge
// takes is far smaller.
inline constexpr std::size_t kMaxOscDatagram = 1024;
// Datagrams taken in one call of OnOscReadable: under a flood the host's
// timers and exchanges still get their turn.
inline constexpr std::size_t kMaxDatagramsPerPoll = 16;
inline constexpr std::uint32_t kTallyRepeatMs = 1000;

class Bridge final : public session::PeriodicWork {
  public:
    Bridge(net::System& system, BridgeHost& host, ShowControlIntake& intake, BridgeOptions options,
           BridgeLog log);
    ~Bridge() override;
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Listens for OSC on the options' port; false, logged, when it cannot.
    bool Open();
    // The socket to watch for OSC: readable means OnOscReadable has work.
    net::SocketHandle OscSocket() const { return socket_; }

    void OnOscReadable();
    // How a state read ended: kTaken with the switcher's state, kNoAnswer
    // (the switcher is silent), kAbandoned or kNoLink (nothing learnt). Also
    // for the reads and key requests the host makes on its own: feedback and
    // tally then follow those too.
    void OnStateRead(devlink::StateRead outcome, const devlink::SwitcherAllData& state);
    void OnCommandSent(const devlink::OperatorRequest& request, bool sent);
    // While takes are confirmed, feedback and tally show only what a read
    // confirmed, never a request as soon as it was sent.
    void SetFeedbackOnSend(bool on) { feedback_on_send_ = on; }
    // A take that could not be confirmed: /vaz/unconfirmed with the take's
    // own address and arguments, to every feedback target.
    void OnUnconfirmed(const devlink::OperatorRequest& request);
    // A scene saved or recalled: /vaz/scene/done NAME SET TOTAL to every
    // feedback target, and for each setting of a recall not confirmed
    // /vaz/unconfirmed /vaz/scene/recall NAME KEY.
    void OnSceneDone(bool saved, const std::string& name, int set, int total,
                     const std::vector<std::string>& not_confirmed);
    // A scene not saved or not recalled: /vaz/scene/failed NAME REASON to
    // every feedback target, so that a cue can tell it from one done.
    void OnSceneFailed(const std::string& name, const std::string& reason);
    // Show control's own news (the cue show's): to every feedback target,
    // each message logged.
    void TellFeedbackTargets(const std::vector<OscMessage>& messages);
    // A search for the switcher went unanswered (vaz-ctl serve started before
    // it): /vaz/online 0 to every feedback target, each time.
    void OnSearchUnanswered();
    // Asks for the first read, sends the tally once a second, and within a
    // second drops lapsed subscribers and tells the held-back log lines.
    std::optional<std::uint32_t> MsUntilDue() override;
    void RunDue() override;

    std::vector<net::Endpoint> subscribers() const { return subscribers_.endpoints(); }

  private:
    void HandleDatagram(net::Endpoint from, std::span<const std::uint8_t> datagram);
    void Subscribe(net::Endpoint from);
    void AskToConfirm(net::Endpoint from);
    void Confirm(net::Endpoint from, std::string_view token);
    void LogSubscribed(net::Endpoint from, SubscriberList::Outcome outcome);
    void LogOpened();
    void RequestRead();
    void Publish();
    void SendFeedback(const std::vector<OscMessage>& messages, std::span<const net::Endpoint> to);
    void SendEveryValueDue();
    void SendTallies();
    bool Send(std::span<const std::uint8_t> bytes, net::Endpoint to);
    std::vector<net::Endpoint> FeedbackTargets() const;
    void LogReceived(const std::string& line);
    bool Elapsed(const std::optional<std::uint32_t>& since, std::uint32_t ms);

    net::System& system_;
    BridgeHost& host_;
    ShowControlIntake& intake_;
    BridgeOptions options_;
    BridgeLog log_;
    net::SocketHandle socket_ = net::kNoSocket;
    std::vector<net::InterfaceAddress> host_addresses_;  // read when opened

    std::optional<devlink::SwitcherAllData> state_;  // unset until a read is answered
    bool online_ = false;
    bool feedback_on_send_ = true;
    bool announced_ = false;            // every value sent once to the feedback targets
    std::vector<OscMessage> feedback_;  // the values last sent
    std::vector<TslDisplay> tallies_;   // the tallies last sent
    SubscriberList subscribers_;
    SubscribeConfirmations confirmations_;
    bool read_pending_ = false;
    bool first_read_asked_ = false;
    std::optional<std::uint32_t> last_tally_ms_;
    std::optional<std::uint32_t> last_run_ms_;
};

}  // namespace bridge
