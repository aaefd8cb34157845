/*
 * Runs one UDP exchange at a time with the chosen switcher. The chosen row of the device table
 * supplies both the identity the frame is built with and the address it goes to, and the socket is
 * opened, used and closed within the exchange. Send-only commands end after a short pause;
 * acknowledged ones poll until a matching answer or the deadline, and a match is stored in the
 * state record. Socket handle, peer, chosen row and record sit in one shared state, which the
 * search also uses.
 */
#include "device_link.h"

#include <array>

#include "acknowledgement.h"
#include "byte_reader.h"
#include "net/ipv4_text.h"
#include "trace.h"

namespace devlink {

bool DeviceLink::Elapsed(std::uint32_t start, std::uint32_t deadline_ms) {
    // Unsigned difference: right across the wrap of the tick count.
    return static_cast<std::uint32_t>(system_.TickMs() - start) > deadline_ms;
}

// At 500 ms of a 500 ms deadline Elapsed is still false and this gives 1, so the wait does not
// spin on zero; at 501 ms it gives 0.
std::uint32_t DeviceLink::Remaining(std::uint32_t start, std::uint32_t deadline_ms) {
    const auto elapsed = static_cast<std::uint32_t>(system_.TickMs() - start);
    // One past the deadline, so the wait ends on the first look after it.
    return elapsed > deadline_ms ? 0 : deadline_ms - elapsed + 1;
}

bool DeviceLink::StartNetwork() {
    if (system_.Startup()) return true;
    messages_.ShowAppMessage("WSAStartup failed with error\n");
    return false;
}

bool DeviceLink::OpenSearchSocket() {
    if (state_.m_udpSockfd != net::kNoSocket) return true;
    state_.m_udpSockfd = system_.OpenUdp();
    if (state_.m_udpSockfd == net::kNoSocket) {
        system_.Cleanup();
        return false;
    }
    // The limited broadcast address reaches the hosts of the local network, and a UDP socket may
    // send to it only once broadcast is enabled.
    state_.m_peer_addr = {kBroadcastAddress, kSwitcherPort};
    system_.EnableBroadcast(state_.m_udpSockfd);
    if (!system_.BindAnyAddress(state_.m_udpSockfd, kSwitcherPort)) {
        Trace("bind  socket fail \n");
        return false;
    }
    system_.SetNonBlocking(state_.m_udpSockfd);
    return true;
}

bool DeviceLink::OpenDeviceSocket() {
    // An open socket keeps the peer it was opened with; the chosen row is not looked up again.
    if (state_.m_udpSockfd != net::kNoSocket) {
        Trace("m_udpSockfd have on live \n");
        return true;
    }
    state_.m_udpSockfd = system_.OpenUdp();
    if (state_.m_udpSockfd == net::kNoSocket) {
        system_.Cleanup();
        Trace("socket fun err \n");
        return false;
    }
    state_.m_peer_addr = {};
    // An index without a record behind it (the list's "No Device Found"
    // entry chosen after a search) selects no device either.
    const std::optional<std::uint32_t> device_ip =
        state_.m_device_index < 0
            ? std::nullopt
            : net::ParseIpv4(
                  IpTextOf(state_.m_device_table[static_cast<std::size_t>(state_.m_device_index)]));
    // The handle is reset along with the close, or the next call would take the dead socket for a
    // live one and return true at the top.
    if (!device_ip) {
        messages_.ShowErrorMessage("Please choose a device", "Err");
        system_.Close(state_.m_udpSockfd);
        state_.m_udpSockfd = net::kNoSocket;
        return false;
    }
    state_.m_peer_addr = {*device_ip, kSwitcherPort};
    if (!system_.BindAnyAddress(state_.m_udpSockfd, kSwitcherPort)) {
        Trace("bind err\n");
        return false;
    }
    // The receive loop relies on ReceiveFrom returning at once when nothing is queued, so that it
    // gets back to its deadline check.
    system_.SetNonBlocking(state_.m_udpSockfd);
    return true;
}

void DeviceLink::CloseLinkSocket() {
    if (state_.m_udpSockfd == net::kNoSocket) return;
    system_.Close(state_.m_udpSockfd);
    state_.m_udpSockfd = net::kNoSocket;
}

void DeviceLink::Choose(int index) {
    // Keeps the low eight bits as a signed row: 127, the table's last, stays 127; -1 becomes 0xFF
    // and reads back as -1; 128 turns into -128 and so selects none.
    state_.m_device_index = static_cast<std::int8_t>(index & 0xFF);
    // The next exchange then opens afresh and takes its peer from the new row.
    CloseLinkSocket();
}

// The reference points into the table itself, so a later search overwrites what it shows.
const DeviceRecord& DeviceLink::SelectedDevice() const {
    static const DeviceRecord kNone{};
    return state_.m_device_index < 0
               ? kNone
               : state_.m_device_table[static_cast<std::size_t>(state_.m_device_index)];
}

int DeviceLink::SendRequestFrame(const Frame& frame) {
    const int sent = system_.SendTo(state_.m_udpSockfd, frame.view(), state_.m_peer_addr);
    if (sent_listener_) sent_listener_(sent);
    return sent;
}

int DeviceLink::SendCommand(const Frame& frame, const std::function<void(int)>& before_close) {
    OpenDeviceSocket();
    const int sent = SendRequestFrame(frame);
    system_.SleepMs(kSendPauseMs);
    if (before_close) before_close(sent);
    CloseLinkSocket();
    return sent;
}

int DeviceLink::SendCommand(std::uint8_t code, std::span<const std::uint8_t> payload) {
    return SendCommand(BuildRequest(SelectedDevice(), code, payload));
}

int DeviceLink::SendCommand(std::uint8_t code, std::uint8_t argument) {
    return SendCommand(BuildRequest(SelectedDevice(), code, argument));
}

std::optional<Acknowledgement> DeviceLink::SendAckedCommand(std::uint8_t code,
                                                            std::span<const std::uint8_t> payload) {
    // Taken before the frame is built and the socket opened, so both count against the 500 ms.
    const std::uint32_t start = system_.TickMs();
    return AwaitAcknowledgement(code, start, BuildRequest(SelectedDevice(), code, payload));
}

std::optional<Acknowledgement> DeviceLink::SendAckedCommand(std::uint8_t code,
                                                            std::uint8_t argument) {
    const std::uint32_t start = system_.TickMs();
    return AwaitAcknowledgement(code, start, BuildRequest(SelectedDevice(), code, argument));
}

std::optional<Acknowledgement> DeviceLink::SendAckedPosition(std::uint8_t code,
                                                             std::uint16_t position) {
    const std::uint32_t start = system_.TickMs();
    return AwaitAcknowledgement(code, start,
                                BuildPositionRequest(SelectedDevice(), code, position));
}

std::optional<Acknowledgement> DeviceLink::AwaitAcknowledgement(std::uint8_t code,
                                                                std::uint32_t start,
                                                                const Frame& frame) {
    OpenDeviceSocket();
    SendRequestFrame(frame);

    std::optional<Acknowledgement> answer;
    std::array<std::uint8_t, kAckBufferSize> buffer{};
    for (;;) {
        // Checked at the top of each pass, so datagrams skipped below use up the wait instead of
        // extending it.
        if (Elapsed(start, kAckWaitMs)) {
            Trace("wait time over \n");
            break;
        }
        buffer.fill(0);
        const net::Received received = system_.ReceiveFrom(state_.m_udpSockfd, buffer);
        if (received.status != net::ReceiveStatus::kDatagram) {
            system_.WaitReadable(state_.m_udpSockfd, Remaining(start, kAckWaitMs));
            continue;
        }
        if (received.from.ip != state_.m_peer_addr.ip) continue;  // another host: no answer
        const std::span<const std::uint8_t> datagram(buffer.data(), received.size);
        if (ByteAt(datagram, kCodeOffset) != code) {
            Trace("the cmd is not right \n");
            continue;
        }
        answer =
            Acknowledgement{code, ByteAt(datagram, kStatusOffset),
                            ByteAt(datagram, kValueLowOffset), ByteAt(datagram, kValueHighOffset)};
        Trace(answer->succeeded() ? "send ok \n" : "send error \n");
        StoreAcknowledgement(*answer, state_);
        break;
    }
    // Answered or not, the exchange ends here; an empty answer means the deadline passed without a
    // match.
    CloseLinkSocket();
    system_.SleepMs(kSendPauseMs);
    return answer;
}

}  // namespace devlink
