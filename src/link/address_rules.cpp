#include "address_rules.h"

namespace devlink {

bool IsAssignableDeviceAddress(std::array<std::uint8_t, 4> address) {
    constexpr std::uint8_t kThisNetwork = 0;
    constexpr std::array<std::uint8_t, 4> kLimitedBroadcast{255, 255, 255, 255};
    constexpr std::uint8_t kLoopbackNet = 127;
    constexpr std::uint8_t kFirstMulticastNet = 224;
    return address[0] != kThisNetwork && address != kLimitedBroadcast &&
           address[0] != kLoopbackNet && address[0] < kFirstMulticastNet;
}

}  // namespace devlink
