// Fuzz target: any datagram, of any length from any sender, handed to each of
// the link's receiving exchanges. The first input byte picks the exchange and
// the sender; the rest is the datagram.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    std::vector<std::uint8_t> datagram(data + 1, data + size);

    testing_support::LinkHarness h;
    h.SelectDevice(0, testing_support::kDeviceA);
    const net::Endpoint from =
        (selector & 0x10) ? testing_support::kStranger : testing_support::kDeviceA;
    h.system.DeliverIn(selector & 0x0F, from, datagram);
    h.system.DeliverIn(7, from, std::move(datagram));

    switch (selector % 4) {
        case 0:
            h.link.SearchDevices();
            break;
        case 1:
            h.link.SendAckedCommand(devlink::CMD_PIP_BOR_WIDTH, std::uint8_t{4});
            break;
        case 2:
            h.link.SendAckedPosition(devlink::CMD_PIP_Y, 810);
            break;
        default:
            h.link.ReadState();
            break;
    }
    if (h.link.m_device_count > devlink::kDeviceTableSize) __builtin_trap();
    if (h.system.open_socket_count() != 0) __builtin_trap();
    return 0;
}
