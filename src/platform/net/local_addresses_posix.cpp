// This host's IPv4 addresses, from getifaddrs.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "system.h"

namespace net {

// Lists one entry per IPv4 address, so an interface with several appears several times. Interfaces
// that are down are listed too, but not marked for broadcast. If the system call fails the list is
// empty.
std::vector<InterfaceAddress> System::LocalAddresses() {
    std::vector<InterfaceAddress> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const auto* mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
        const bool up = (entry->ifa_flags & IFF_UP) != 0;
        // Addresses and masks are turned to host byte order; a missing mask becomes all ones, a
        // network of that one host.
        addresses.push_back({ntohl(address->sin_addr.s_addr),
                             mask != nullptr ? ntohl(mask->sin_addr.s_addr) : 0xFFFFFFFFu,
                             entry->ifa_name != nullptr ? entry->ifa_name : "",
                             up && (entry->ifa_flags & IFF_BROADCAST) != 0});
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace net
