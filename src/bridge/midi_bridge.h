// A MIDI control surface on a switcher session: its pads and faders make
// requests through the session's one show-control intake, as OSC's and the
// web's do, and its lamps follow the switcher as the session's reads show
// it. The MIDI library calls on a thread of its own; what it hands over
// waits in a bounded inbox, whose wake tells the host's loop to call
// CarryWaiting on the session's thread.
//
// A stuck controller or a MIDI loop never holds an operator's key back: at
// most kMidiMessagesPerSecond are taken a second (the rest are dropped and
// counted), each take only queues a request behind the operator's in the
// session's bounded queue (a full queue answers 503, counted), and the
// inbox holds at most its capacity, so the session's turns between two
// CarryWaiting calls stay short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bounded_log.h"
#include "midi/midi_map.h"
#include "midi/midi_message.h"
#include "midi/requests.h"
#include "midi_options.h"
#include "midiport/message_inbox.h"
#include "midiport/midi_ports.h"
#include "session/periodic_work.h"
#include "session/session_observer.h"
#include "session_intake.h"

namespace bridge {

// Messages taken from the surface a second; the rest are dropped and counted.
inline constexpr std::size_t kMidiMessagesPerSecond = 200;
// A fader or knob moved within this long is the operator's hand on it: its
// own level is not sent back to it until the hand has been off this long.
inline constexpr std::uint32_t kHandOnMs = 500;

class MidiBridge final : private session::SessionObserver, private session::PeriodicWork {
  public:
    // wake runs on the MIDI thread when messages wait for CarryWaiting (see
    // midiport::MessageInbox); the ports outlive the bridge.
    MidiBridge(SessionIntake& intake, midi::MidiMap map, midiport::Ports& ports,
               MidiPortNames names, BridgeLog log, std::function<void()> wake = {});
    // Closes the ports and logs what was dropped since the last line.
    ~MidiBridge() override;
    MidiBridge(const MidiBridge&) = delete;
    MidiBridge& operator=(const MidiBridge&) = delete;

    // Opens the ports named; false, logged with why, when one cannot be.
    bool Open();
    // On the session's thread: takes what the surface sent, within the budget.
    void CarryWaiting();

  private:
    void Carry(const midiport::MidiMessage& bytes, std::uint32_t now);
    void Send(const midi::MidiMessage& message, std::uint32_t now);
    bool HandOn(const midi::ControlAddress& address, std::uint32_t now) const;
    bool IsLevelControl(const midi::ControlAddress& address) const;
    void OnRequestSent(const devlink::OperatorRequest& /*request*/, bool /*sent*/) override {}
    void OnRecordRead(const session::RecordRead& read) override;
    std::optional<std::uint32_t> MsUntilDue() override;
    void RunDue() override;
    // A line at most every kDropLineMs, but for the last one.
    enum class Wait { kForTheLinesPause, kNo };
    void LogDropped(Wait wait);

    session::SwitcherSession& session_;
    ShowControlIntake& intake_;
    midi::MidiMap map_;
    midiport::Ports& ports_;
    MidiPortNames names_;
    std::string from_;  // "midi PORT", terminal-safe
    BridgeLog log_;
    midiport::MessageInbox inbox_;
    // The budget's second and what it took.
    std::uint32_t second_start_ms_ = 0;
    std::size_t taken_this_second_ = 0;
    struct Dropped {
        std::uint64_t over_budget = 0, inbox = 0, not_queued = 0, not_sent = 0;
        std::uint64_t total() const { return over_budget + inbox + not_queued + not_sent; }
    } dropped_;
    std::optional<std::uint32_t> last_drop_line_ms_;
    // When the operator last moved each fader or knob, and what it asked.
    struct Moved {
        std::uint32_t ms = 0;
        std::optional<midi::MidiRequest> asked;
    };
    std::map<midi::ControlAddress, Moved> moved_;
    // A level that came for a control under the operator's hand, sent once
    // the hand is off.
    std::map<midi::ControlAddress, midi::MidiMessage> held_;
    std::optional<devlink::SwitcherAllData> lamps_of_;  // the record the lamps show
    std::unique_ptr<midiport::Output> output_;
    session::PeriodicRegistration timing_{session_, *this};
    // Last: closed first, so that the receiver never outlives the inbox.
    std::unique_ptr<midiport::Input> input_;
};

}  // namespace bridge
