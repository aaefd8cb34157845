#include "run.h"

#include <algorithm>

#include "as_run_command.h"
#include "console_messages.h"
#include "doctor_command.h"
#include "files/local_time.h"
#include "found_device.h"
#include "link/terminal_text.h"
#include "link/trace.h"
#include "report.h"
#include "scene/scene_folder.h"
#include "serve.h"
#include "session/switcher_session.h"
#include "session/take_confirmation.h"
#include "setting_words.h"
#include "watched_system.h"

namespace cli {
namespace {

// Trace lines keep their own line ends; everything else in them is shown
// terminal-safe.
std::string SafeTraceText(std::string_view text) {
    std::string safe;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        safe += devlink::TerminalSafe(text.substr(start, end - start));
        if (end < text.size()) safe += '\n';
        start = end + 1;
    }
    return safe;
}

int NetworkFailed(const WatchedSystem& system, std::string_view during, std::ostream& err) {
    err << "vaz-ctl: ";
    if (!system.port_taken()) err << during << ": ";
    err << (system.failure().empty() ? std::string("the socket could not be used")
                                     : system.failure())
        << '\n';
    return kNetworkFailed;
}

// "SIM1 (10.77.0.11)", the name shown terminal-safe.
std::string SwitcherShown(const devlink::DeviceRecord& switcher) {
    return devlink::ShownName(switcher.name) + " (" + std::string(devlink::IpTextOf(switcher)) +
           ")";
}

int SendRequest(session::SwitcherSession& session, const WatchedSystem& system,
                const DeviceRequest& request, std::ostream& out, std::ostream& err) {
    const devlink::CommandInfo* command = devlink::FindCommand(request.code);
    if (command->exchange == devlink::Exchange::kAcked) {
        const std::string setting = SettingName(request.code);
        const auto answer = session.SendAcked(request.code, request.payload);
        if (!system.failure().empty()) return NetworkFailed(system, setting, err);
        if (!answer) {
            err << "vaz-ctl: " << setting << ": no acknowledgement within " << devlink::kAckWaitMs
                << " ms\n";
            return kNoAnswer;
        }
        const unsigned value =
            command->store == devlink::AckStore::kPipX || command->store == devlink::AckStore::kPipY
                ? answer->value_high * 256u + answer->value_low
                : answer->value_low;
        const std::string value_shown = SettingValue(request.code, value);
        if (!answer->succeeded()) {
            err << "vaz-ctl: " << setting << ": the switcher reported a failure (status "
                << int(answer->status) << ") and answers " << value_shown << '\n';
            return kDeviceFailed;
        }
        out << setting << " now " << value_shown << '\n';
        return kDone;
    }
    int sent = -1;
    if (request.code == devlink::CMD_SET_IP) {
        std::array<std::uint8_t, devlink::kSetIpPayloadLength> payload{};
        std::copy(request.payload.begin(), request.payload.end(), payload.begin());
        sent = session.SendFrame(devlink::BuildSetIpRequest(session.switcher(), payload));
    } else {
        sent = session.SendFrame(
            devlink::BuildRequest(session.switcher(), request.code, request.payload));
    }
    const std::string name = RequestName(request);
    if (sent < 0 || !system.failure().empty()) return NetworkFailed(system, name, err);
    out << name << " sent to " << SwitcherShown(session.switcher()) << '\n';
    return kDone;
}

// A state read, the request, then state reads until it is confirmed, mended
// or known lost.
int SendVerified(session::SwitcherSession& session, const WatchedSystem& system,
                 const DeviceRequest& request, std::ostream& out, std::ostream& err) {
    std::vector<std::string> unconfirmed;
    session.ConfirmTakes(
        [&unconfirmed](const session::Unconfirmed& take) { unconfirmed.push_back(take.text); });
    struct StopConfirming {
        session::SwitcherSession& session;
        const void* who;
        ~StopConfirming() {
            session.Follow(who, 0);
            session.ConfirmTakes({});
        }
    } stop{session, &unconfirmed};
    // The state before the request, which a toggle is judged against: without
    // it a CUT that swapped would look lost, and nothing is sent.
    constexpr int kReadsBefore = 3;
    devlink::StateRead before = devlink::StateRead::kNoAnswer;
    for (int i = 0; i < kReadsBefore && before != devlink::StateRead::kTaken; ++i) {
        before = session.Read();
        if (!system.failure().empty()) return NetworkFailed(system, "state read", err);
    }
    if (before != devlink::StateRead::kTaken) {
        err << "vaz-ctl: no state reply within " << devlink::kStateReadWaitMs
            << " ms: nothing sent, as it could not be verified\n";
        return kNoAnswer;
    }
    const int sent = SendRequest(session, system, request, out, err);
    if (sent != kDone) return sent;
    // Each turn is a read or a resend; a take that only needs time (an AUTO
    // on its way) is read again as the session follows the switcher. Every
    // take ends within its window, so this ends too.
    constexpr std::uint32_t kReadAgainMs = 100;
    session.Follow(&unconfirmed, kReadAgainMs);
    while (!session.takes_settled()) {
        if (!session.RunDue()) {
            session.system().SleepMs(
                std::max<std::uint32_t>(session.MsUntilDue().value_or(kReadAgainMs), 1));
        }
        if (!system.failure().empty()) return NetworkFailed(system, "confirmation", err);
    }
    for (const std::string& text : unconfirmed) err << "vaz-ctl: " << text << '\n';
    if (!unconfirmed.empty()) return kUnconfirmed;
    out << "confirmed by the switcher's state\n";
    return kDone;
}

// serve: the switcher asked for, found now or by a later search. A bridge
// is a service, which may start before its switcher does.
int ServeOnceFound(session::SwitcherSession& session, const WatchedSystem& watched,
                   const Invocation& invocation, std::ostream& err) {
    // The link's socket is opened as soon as one is chosen, so that a port
    // taken stops serve before anything is sent.
    const auto choose_found = [&] {
        const auto chosen = Choose(FoundDevices(session.found()), invocation.device);
        // The search chose its first entry: without the one asked, none.
        session.Choose(chosen ? static_cast<int>(*chosen) : -1);
        return !chosen || session.OpenLink();
    };
    const auto search_again = [&] {
        const devlink::SearchResult search = session.Search();
        if (!search.socket_opened || !watched.failure().empty()) return false;
        devlink::TraceSearchOver();
        return choose_found();
    };
    if (choose_found() && Serve(session, invocation.bridge, err, search_again) == kDone) {
        return kDone;
    }
    return NetworkFailed(watched, "serve", err);
}

}  // namespace

int Run(const Invocation& invocation, net::System& system, std::ostream& out, std::ostream& err,
        std::istream& in) {
    // The link's trace lines would mix with the output: keep them on standard
    // error, and only when asked for.
    const devlink::TraceSink previous =
        devlink::SetTraceSink([&err, verbose = invocation.verbose](std::string_view line) {
            if (verbose) err << SafeTraceText(line) << std::flush;
        });
    struct RestoreSink {
        devlink::TraceSink sink;
        ~RestoreSink() { devlink::SetTraceSink(std::move(sink)); }
    } restore{previous};
    // The log is read from its files: no network, no switcher.
    if (invocation.kind == Invocation::Kind::kAsRun) {
        return RunAsRun(invocation.as_run, scene::DataFolder(),
                        asrun::DateOf(platform::LocalTimeNow()), out, err);
    }

    WatchedSystem watched(system);
    // The link's message boxes say what vaz-ctl says in its own words: they
    // are the program's, as the trace lines are.
    ConsoleMessages messages(err, invocation.verbose);
    session::SwitcherSession session(watched, messages);
    if (!session.StartNetwork()) return NetworkFailed(watched, "the network", err);
    if (invocation.kind == Invocation::Kind::kDoctor) {
        return RunDoctor(session, system, invocation.json, out, err);
    }
    const devlink::SearchResult search = session.Search();
    if (!search.socket_opened || !watched.failure().empty()) {
        return NetworkFailed(watched, "search", err);
    }
    devlink::TraceSearchOver();
    const std::vector<FoundDevice> devices = FoundDevices(session.found());
    if (invocation.kind == Invocation::Kind::kSearch) {
        if (invocation.json) {
            WriteDeviceJson(out, devices);
        } else {
            WriteDeviceTable(out, devices);
        }
        if (!devices.empty()) return kDone;
        TellWhyNothingFound(system, err);
        return kNoSuchDevice;
    }
    if (invocation.kind == Invocation::Kind::kServe)
        return ServeOnceFound(session, watched, invocation, err);
    const std::optional<std::size_t> chosen = Choose(devices, invocation.device);
    if (!chosen) {
        if (devices.empty()) {
            err << "vaz-ctl: no switcher answered the search\n";
        } else {
            err << "vaz-ctl: no switcher \"" << devlink::TerminalSafe(invocation.device.text)
                << "\" among " << devices.size() << " found\n";
        }
        return kNoSuchDevice;
    }
    session.Choose(static_cast<int>(*chosen));
    // The exchanges open their socket themselves and carry on when the bind
    // fails; opening it first lets vaz-ctl stop before anything is sent.
    if (!session.OpenLink()) return NetworkFailed(watched, "open the link", err);
    if (invocation.kind == Invocation::Kind::kState) {
        const bool taken = session.Read() == devlink::StateRead::kTaken;
        if (!watched.failure().empty()) return NetworkFailed(watched, "state read", err);
        if (!taken) {
            err << "vaz-ctl: no state reply within " << devlink::kStateReadWaitMs << " ms\n";
            return kNoAnswer;
        }
        if (invocation.json) {
            WriteStateJson(out, session.record());
        } else {
            WriteStateTable(out, session.record());
        }
        return kDone;
    }
    if (invocation.kind == Invocation::Kind::kScene) {
        return RunScene(invocation.scene, session, watched, out, err);
    }
    if (invocation.kind == Invocation::Kind::kCue) {
        return RunCue(invocation.cue, session, watched, invocation.verbose, in, out, err);
    }
    if (!invocation.verify) return SendRequest(session, watched, invocation.request, out, err);
    return SendVerified(session, watched, invocation.request, out, err);
}

}  // namespace cli
