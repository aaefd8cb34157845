#include "bridge_runner.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "link/terminal_text.h"
#include "midi_bridge.h"
#include "midi_wake.h"
#include "session/take_confirmation.h"
#include "session_bridge.h"
#include "web_bridge.h"

namespace bridge {

bool RunBridge(session::SwitcherSession& session, const BridgeOptions& options,
               const std::function<bool()>& stop_requested, const BridgeLog& unbounded_log,
               const SearchAgain& search_again, midiport::Ports* midi_ports) {
    const BridgeLog log = BoundedLog(unbounded_log);
    SessionIntake intake(session, log);
    SessionBridge bridge(intake, options, log);
    if (!bridge.Open()) return false;
    std::unique_ptr<WebBridge> web;
    if (options.web_port != 0) {
        web::WebOptions web_options;
        web_options.bind_ip = options.web_bind;
        web_options.port = options.web_port;
        web_options.pin = options.web_pin;
        web = std::make_unique<WebBridge>(intake, std::move(web_options), log);
        if (!web->Open()) return false;
    }
    // A surface's messages wake the wait as a datagram does.
    MidiWake midi_wake;
    std::unique_ptr<MidiBridge> midi;
    if (options.midi) {
        if (const auto why = midi_wake.Open()) {
            log("the MIDI wake cannot be had: " + devlink::TerminalSafe(*why));
            return false;
        }
        midi = std::make_unique<MidiBridge>(intake, options.midi->map, *midi_ports,
                                            options.midi->ports, log,
                                            [&midi_wake] { midi_wake.Wake(); });
        if (!midi->Open()) return false;
    }
    // The web's commands and the OSC socket are looked at between exchanges.
    // The web's answers leave once the frames have, at the latest when the
    // session's next turn ends.
    const auto take_commands = [&] {
        bridge.OnOscReadable();
        if (web) web->CarryWaiting();
        // Emptied first: a message after the take wakes the next wait.
        if (midi) {
            midi_wake.Empty();
            midi->CarryWaiting();
        }
    };
    // Without a window nobody sees a take go wrong: each is confirmed by a
    // read, mended where that does no harm, and told when it cannot be.
    session.ConfirmTakes([&](const session::Unconfirmed& take) {
        log(take.text);
        bridge.OnUnconfirmed(take.request);
        if (web) web->OnUnconfirmed(take.text);
    });
    bridge.SetConfirming(true);
    // Between two exchanges the OSC socket is looked at again, as the panel's
    // event loop does, so that a flood waits in the bounded queue; the
    // bridge's and the web's timing run in the session's turns, and a run
    // ends after a queue's worth, so that a stop is seen.
    const auto run_due = [&] {
        for (std::size_t i = 0; i <= session::kMaxWaitingRequests && !stop_requested(); ++i) {
            if (!session.RunDue()) return;
            take_commands();
        }
    };
    // Started before its switcher (a service starts with the PC): each search
    // takes its two seconds, and between two the OSC socket is looked at.
    if (!session.has_switcher() && search_again) {
        log("the switcher has not answered the search: searching again every " +
            std::to_string(devlink::kSearchWaitMs / 1000) + " s until it does");
        while (!session.has_switcher() && !stop_requested()) {
            bridge.OnSearchUnanswered();
            if (web) web->OnSearchUnanswered();
            run_due();
            take_commands();
            // What was taken is answered before the search's wait.
            run_due();
            if (!search_again()) {
                session.ConfirmTakes({});
                return false;
            }
        }
        if (session.has_switcher()) {
            log("found " + devlink::ShownName(session.switcher().name) + " (" +
                std::string(devlink::IpTextOf(session.switcher())) + ")");
            session.AskRead();
        }
    }
    // A web command wakes the wait as an OSC datagram does.
    const std::array<net::SocketHandle, 3> watched{bridge.OscSocket(),
                                                   web ? web->WakeSocket() : net::kNoSocket,
                                                   midi ? midi_wake.Socket() : net::kNoSocket};
    while (!stop_requested()) {
        run_due();
        if (stop_requested()) break;
        const std::uint32_t wait =
            std::min(session.MsUntilDue().value_or(kStopCheckMs), kStopCheckMs);
        session.system().WaitAnyReadable(watched, wait);
        take_commands();
    }
    session.ConfirmTakes({});
    midi.reset();
    web.reset();
    log("stopped");
    return true;
}

}  // namespace bridge
