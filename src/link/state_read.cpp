/*
 * Asks the selected device for its state over UDP and copies the reply's record into state_. One
 * request is sent, then datagrams are received until one from the peer has the right code and
 * enough bytes, the time is up, or the caller's abandoned callback ends the wait. The socket
 * opened for the read is closed on each of these ways out. ReadState is the same read with a
 * callback that never ends it.
 */
#include <algorithm>
#include <array>

#include "byte_reader.h"
#include "device_link.h"
#include "trace.h"

namespace devlink {

bool DeviceLink::ReadState() {
    return ReadStateUnless([] { return false; }) == StateRead::kTaken;
}

StateRead DeviceLink::ReadStateUnless(const std::function<bool()>& abandoned) {
    std::array<std::uint8_t, kStateBufferSize> buffer{};
    const std::uint32_t start = system_.TickMs();
    const Frame request = BuildRequest(SelectedDevice(), CMD_READ_STATE);
    OpenDeviceSocket();
    system_.SendTo(state_.m_udpSockfd, request.view(), state_.m_peer_addr);

    bool taken = false;
    for (;;) {
        // Tested before each receive against a start that never moves, so datagrams that are
        // passed over cannot stretch the wait.
        if (Elapsed(start, kStateReadWaitMs)) {
            Trace("wait time over \n");
            break;
        }
        const net::Received received = system_.ReceiveFrom(state_.m_udpSockfd, buffer);
        if (received.status != net::ReceiveStatus::kDatagram ||
            received.from.ip != state_.m_peer_addr.ip) {
            // Only a receive that gave no datagram waits, for no more than the time left, and then
            // asks abandoned. A datagram from another address goes straight back to the receive.
            if (received.status != net::ReceiveStatus::kDatagram) {
                system_.WaitReadable(state_.m_udpSockfd, Remaining(start, kStateReadWaitMs));
                if (abandoned()) {
                    Trace("state read abandoned \n");
                    CloseLinkSocket();
                    return StateRead::kAbandoned;
                }
            }
            continue;
        }
        Trace("rev sucess \n");
        const std::span<const std::uint8_t> datagram(buffer.data(), received.size);
        if (ByteAt(datagram, kCodeOffset) != CMD_READ_STATE) {
            Trace(
                "the cmd is not right\xEF\xBC\x8C"
                "continue \n");
            continue;
        }
        if (datagram.size() < kStateReplyMinLength) {
            // Too short to hold the record: taking it would mix in zeros.
            Trace("state reply too short (%zu bytes), continue \n", datagram.size());
            continue;
        }
        // Byte i of the record goes to entry i of kSwitcherFields, so the order of that table
        // decides which field gets which byte.
        for (std::size_t i = 0; i < kSwitcherFields.size(); ++i) {
            state_.m_switcher_all_data.*kSwitcherFields[i].member =
                datagram[kStateRecordOffset + i];
        }
        taken = true;
        break;
    }
    CloseLinkSocket();
    if (taken) {
        for (const SwitcherField& field : kSwitcherFields) {
            Trace(field.hex ? "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.%s = %x \n"
                            : "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.%s = %d \n",
                  field.name, state_.m_switcher_all_data.*field.member);
        }
    }
    return taken ? StateRead::kTaken : StateRead::kNoAnswer;
}

void TracePipPosition(const SwitcherAllData& state) {
    Trace("XPOS = %d \n", PipX(state));
    Trace("YPOS = %d \n", PipY(state));
}

}  // namespace devlink
