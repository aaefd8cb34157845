/*
 * Runs one link exchange on a fresh harness against a datagram queued beforehand, then checks what
 * the exchange left behind. The first byte steers the run: the low four bits place the delivery,
 * 0x10 picks the sender and 0x20 the kind of acknowledged command.
 */
#include "received_datagram_fuzz.h"

#include <cstdlib>
#include <vector>

namespace fuzzing {

void FeedDatagram(Exchange exchange, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t selector = data[0];
    std::vector<std::uint8_t> datagram(data + 1, data + size);

    testing_support::LinkHarness h;
    h.SelectDevice(0, testing_support::kDeviceA);
    const net::Endpoint from =
        (selector & 0x10) ? testing_support::kStranger : testing_support::kDeviceA;
    h.system.DeliverIn(selector & 0x0F, from, datagram);
    // The same bytes come a second time at a fixed place, whatever the selector chose.
    h.system.DeliverIn(7, from, std::move(datagram));

    switch (exchange) {
        case Exchange::kSearch:
            h.link.SearchDevices();
            break;
        case Exchange::kAcknowledged:
            if (selector & 0x20) {
                h.link.SendAckedPosition(devlink::CMD_PIP_Y, 810);
            } else {
                h.link.SendAckedCommand(devlink::CMD_PIP_BOR_WIDTH, std::uint8_t{4});
            }
            break;
        case Exchange::kStateRead:
            h.link.ReadState();
            break;
    }
    // Whatever arrived, the device table stays within its bound and no socket stays open.
    if (h.link.device_count() > devlink::kDeviceTableSize) std::abort();
    if (h.system.open_socket_count() != 0) std::abort();
}

}  // namespace fuzzing
