/*
 * Runs the loop that turns datagrams into logged and possibly delayed answers. Run waits in poll
 * for input, a signal or the nearest deadline, then ends due transitions, handles signals, panel
 * lines and datagrams, and sends last. Receive decodes a datagram and picks the devices, Serve
 * applies the request to a device's model and queues the answers, and SendDue empties the queue,
 * so even an answer without delay passes through pending_.
 */
#include "simulator.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <limits>

#include "hex_text.h"
#include "link/command_catalogue.h"
#include "net/ipv4_text.h"

namespace sim {
namespace {

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;

std::uint64_t MonotonicMs() {
    // Due times are measured on the monotonic clock, so setting the system's time neither hurries
    // nor holds back an answer.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::string Endpoint(net::Endpoint endpoint) {
    return net::FormatIpv4(endpoint.ip) + ":" + std::to_string(endpoint.port);
}

std::string ByteText(std::uint8_t value) {
    return "0x" + HexPacked(std::span<const std::uint8_t>(&value, 1));
}

std::string CommandName(std::uint8_t code) {
    const devlink::CommandInfo* info = devlink::FindCommand(code);
    return info != nullptr ? info->name : ByteText(code);
}

}  // namespace

Simulator::Simulator(const SimOptions& options, SimLog& log) : faults_(options.faults), log_(log) {
    for (const DeviceConfig& config : options.devices) {
        // Each device gets its own copy of the config, since Serve may change its address, and its
        // own model, all starting from one state.
        devices_.push_back({config, SwitcherModel(options.initial_state, options.auto_durations)});
    }
}

void Simulator::LogStart() {
    for (const Device& device : devices_) {
        const Identity& id = device.config.identity;
        log_.Write("START",
                   "device=" + device.config.name + " ip=" +
                       (device.config.address ? net::FormatIpv4(*device.config.address) : "any") +
                       " type=" + ByteText(id.dev_type) + " id=" + ByteText(id.dev_id) +
                       " variant=" + ByteText(id.dev_variant) +
                       " state=" + HexPacked(StateBytes(device.model.state())));
    }
}

void Simulator::LogChanges(const Device& device, const devlink::SwitcherAllData& before) {
    for (const std::string& change : DescribeChanges(before, device.model.state())) {
        log_.Write("STATE", "device=" + device.config.name + " " + change);
    }
}

void Simulator::Receive(const Datagram& datagram, std::uint64_t now_ms) {
    log_.Write("RX", "from=" + Endpoint(datagram.from) + " to=" + net::FormatIpv4(datagram.to) +
                         " len=" + std::to_string(datagram.bytes.size()) + " " +
                         HexSpaced(datagram.bytes));
    if (datagram.truncated) {
        log_.Write("IGNORE", "from=" + Endpoint(datagram.from) + " reason=too long");
        return;
    }
    const DecodedRequest decoded = DecodeRequest(datagram.bytes);
    if (decoded.fault != FrameFault::kNone) {
        log_.Write("IGNORE",
                   "from=" + Endpoint(datagram.from) + " reason=" + DescribeFault(decoded.fault));
        return;
    }
    bool served = false;
    // There is no break after a match: a broadcast reaches each device, and devices may share an
    // address. One that is silent or drops the request still counts as served, so no IGNORE line
    // follows.
    for (Device& device : devices_) {
        if (datagram.to == kLimitedBroadcast || !device.config.address ||
            *device.config.address == datagram.to) {
            Serve(device, decoded.request, datagram, now_ms);
            served = true;
        }
    }
    if (!served) {
        log_.Write("IGNORE", "from=" + Endpoint(datagram.from) + " reason=no device at " +
                                 net::FormatIpv4(datagram.to));
    }
}

void Simulator::Serve(Device& device, const Request& request, const Datagram& datagram,
                      std::uint64_t now_ms) {
    const std::string& name = device.config.name;
    if (device.silent) {
        log_.Write("DROP", "device=" + name + " " + CommandName(request.code) + " (silent)");
        return;
    }
    // Dropped before Apply, so a lost request changes nothing; a lost answer, further down, leaves
    // the change in place.
    if (faults_.DropRequest()) {
        log_.Write("DROP", "device=" + name + " " + CommandName(request.code));
        return;
    }
    const devlink::SwitcherAllData before = device.model.state();
    const Outcome outcome = device.model.Apply(request, now_ms);
    if (!outcome.note.empty()) {
        log_.Write("NOTE",
                   "device=" + name + " " + CommandName(request.code) + ": " + outcome.note);
    }
    LogChanges(device, before);
    // The answer leaves from the address the request reached.
    const std::uint32_t own_address = device.config.address.value_or(datagram.local);
    // own_address was read before this change, so the answer to the request that moves a device
    // still leaves from the old address. A device without one uses the receiving interface's
    // address, as datagram.to may be a broadcast address.
    if (outcome.new_address) {
        log_.Write("ADDRESS", "device=" + name + " " + net::FormatIpv4(own_address) + " -> " +
                                  net::FormatIpv4(*outcome.new_address));
        device.config.address = outcome.new_address;
    }
    if (outcome.reply != ReplyKind::kNone && faults_.DropReply()) {
        log_.Write("DROP",
                   "device=" + name + " answer to " + CommandName(request.code) + " (reply lost)");
        return;
    }
    for (Outgoing& out : faults_.Compose(outcome.reply, request.code, device.config.identity,
                                         Answer(device, request, outcome))) {
        // The datagrams of one answer share a due time, and the same delay applies to all
        // requests, which keeps pending_ in due order: taken at 5000 with a delay of 200, they are
        // due at 5200.
        Queue({now_ms + faults_.delay_ms(), name, std::move(out.kind),
               out.from.value_or(own_address), datagram.from, std::move(out.bytes)});
    }
}

void Simulator::Queue(PendingReply reply) {
    if (const auto dropped = pending_.Push(std::move(reply))) {
        // pending_ is built with the default capacity, so the constant in this text is the limit
        // in force; with 1024 waiting, the next reply pushes out the first.
        log_.Write("DROP", "device=" + dropped->device + " kind=" + dropped->kind +
                               " to=" + Endpoint(dropped->to) + " reason=reply queue full (" +
                               std::to_string(kMaxPendingReplies) + "), oldest dropped");
    }
}

std::vector<std::uint8_t> Simulator::Answer(const Device& device, const Request& request,
                                            const Outcome& outcome) {
    const Identity& identity = device.config.identity;
    switch (outcome.reply) {
        case ReplyKind::kSearchAnswer:
            return EncodeSearchAnswer(identity, device.config.name);
        case ReplyKind::kStateReply:
            return EncodeStateReply(identity, device.model.state());
        case ReplyKind::kAcknowledgement:
            return EncodeAcknowledgement(identity, request.code, faults_.AckStatus(outcome.status),
                                         outcome.value, outcome.two_byte_value);
        case ReplyKind::kNone:
            break;
    }
    return {};
}

void Simulator::SendDue(PktinfoSocket& socket, std::uint64_t now_ms) {
    while (const auto out = pending_.PopDue(now_ms)) {
        // The reply has left the queue already, so a refused send is logged and not tried again.
        const bool sent = socket.SendFrom(out->from, out->to, out->bytes);
        log_.Write(sent ? "TX" : "TXFAIL",
                   "device=" + out->device + " kind=" + out->kind +
                       " from=" + net::FormatIpv4(out->from) + " to=" + Endpoint(out->to) +
                       " len=" + std::to_string(out->bytes.size()) + " " + HexSpaced(out->bytes));
    }
}

void Simulator::EndDueTransitions(std::uint64_t now_ms) {
    for (Device& device : devices_) {
        const devlink::SwitcherAllData before = device.model.state();
        if (device.model.Advance(now_ms)) {
            log_.Write("NOTE", "device=" + device.config.name + " AUTO ended");
            LogChanges(device, before);
        }
    }
}

void Simulator::SwapAllBuses() {
    log_.Write("ADVANCE", "every device swaps program and preview");
    for (Device& device : devices_) {
        const devlink::SwitcherAllData before = device.model.state();
        device.model.SwapBuses();
        LogChanges(device, before);
    }
}

int Simulator::PollTimeout(std::uint64_t now_ms) const {
    // Lines in the backlog have already been read, so poll would not report them; waiting here
    // would leave them until something else happened.
    if (!panel_backlog_.empty() || front_panel_ended_) return 0;
    std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
    if (const auto due = pending_.NextDue()) next = *due;
    for (const Device& device : devices_) {
        if (const auto due = device.model.AutoDue()) next = std::min(next, *due);
    }
    if (next == std::numeric_limits<std::uint64_t>::max()) return -1;
    // A deadline already past must return here, or the unsigned subtraction below would wrap to a
    // huge number.
    if (next <= now_ms) return 0;
    // The cap keeps the value within an int. Waking early does no harm, as the loop works the wait
    // out again: 90000 ms becomes 60000, then 30000.
    return static_cast<int>(std::min<std::uint64_t>(next - now_ms, 60'000));
}

void Simulator::ReceiveSome(const std::function<std::optional<Datagram>()>& next,
                            std::uint64_t now_ms) {
    for (std::size_t i = 0; i < kMaxReadsPerTurn; ++i) {
        const std::optional<Datagram> datagram = next();
        if (!datagram) return;
        Receive(*datagram, now_ms);
    }
}

int Simulator::Run(PktinfoSocket& socket) {
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGUSR1);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGTERM);
    // Signals arrive as readable data, so none can slip in between a check
    // and the poll.
    if (::sigprocmask(SIG_BLOCK, &handled, nullptr) != 0) return 1;
    // The signals must be blocked first, or SIGUSR1 would take its default action and end the
    // process. SFD_NONBLOCK lets the read loop below empty the descriptor and stop instead of
    // waiting.
    const int signals = ::signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0) return 1;

    LogStart();
    log_.Write("READY", "listening on UDP port 7000");
    int status = -1;
    while (status < 0) {
        // Without a front panel its descriptor is -1, which poll skips, leaving revents at 0.
        pollfd watched[3] = {
            {socket.fd(), POLLIN, 0}, {signals, POLLIN, 0}, {FrontPanelFd(), POLLIN, 0}};
        ::poll(watched, 3, PollTimeout(MonotonicMs()));
        std::uint64_t now = MonotonicMs();
        EndDueTransitions(now);
        signalfd_siginfo info{};
        while (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            if (info.ssi_signo == SIGUSR1) {
                SwapAllBuses();
            } else {
                log_.Write("STOP", "signal " + std::to_string(info.ssi_signo));
                // The turn is finished before the loop ends: datagrams are still read and due
                // answers sent, but answers due later are not.
                status = 0;
            }
        }
        // Any event counts, not just POLLIN, so a hang-up or error on the panel's input is noticed
        // too.
        if (watched[2].revents != 0) ReadFrontPanel();
        FrontPanelTurn(now);
        ReceiveSome([&socket] { return socket.Receive(); }, now);
        // Read again so that answers falling due during the work above go out in this turn.
        now = MonotonicMs();
        SendDue(socket, now);
    }
    ::close(signals);
    return status;
}

}  // namespace sim
