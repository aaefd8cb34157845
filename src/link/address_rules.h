// Which addresses a switcher can be moved to. A switcher given an address
// that nobody can reach is lost until someone resets it at the device, so
// the program refuses these before anything is sent.
#pragma once

#include <array>
#include <cstdint>

namespace devlink {

// False for "this network" (0.0.0.0/8, 0.0.0.0 among it: a source address
// only), 255.255.255.255, loopback (127.0.0.0/8) and multicast or reserved
// (224.0.0.0 and above); true for every other address.
// address[0] is the first field of the dotted text.
bool IsAssignableDeviceAddress(std::array<std::uint8_t, 4> address);

}  // namespace devlink
