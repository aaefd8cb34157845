// This host's IPv4 addresses, from GetAdaptersAddresses.
#include <winsock2.h>
#include <ws2tcpip.h>
// iphlpapi.h needs the socket headers first.
#include <iphlpapi.h>

#include <string>
#include <vector>

#include "system.h"

namespace net {
namespace {

// An adapter's friendly name, UTF-16 as Windows keeps it, in UTF-8.
std::string Utf8(const wchar_t* text) {
    if (text == nullptr) return {};
    // With -1 as the length the count includes the closing null, so 0 means failure and 1 an empty
    // name; both give an empty string.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    // Drops the null that the conversion wrote, which would otherwise count as part of the string.
    utf8.resize(static_cast<std::size_t>(size - 1));
    return utf8;
}

}  // namespace

// Walks each adapter and, within it, each unicast address, so two addresses on one adapter give
// two entries with the same name. Adapters that are not up are listed but not marked for
// broadcast.
std::vector<InterfaceAddress> System::LocalAddresses() {
    std::vector<InterfaceAddress> addresses;
    constexpr ULONG kFlags =
        GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The list's size is known only from a first try; it may grow between
    // tries, so a few are allowed.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    // Starting from the overflow result lets the loop make its first try.
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // A call that finds the buffer too small writes the size it needs into size, and the next turn
    // resizes to that before asking again.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result =
            ::GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                   reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    // Also reached when three tries were all too small or the host has no addresses; the caller
    // then gets an empty list.
    if (result != NO_ERROR) return addresses;
    for (const auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
         adapter != nullptr; adapter = adapter->Next) {
        for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress;
             unicast != nullptr; unicast = unicast->Next) {
            const SOCKADDR* address = unicast->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET) continue;
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
            const std::uint8_t prefix = unicast->OnLinkPrefixLength;
            // A prefix of 24 gives 1 << 8 = 256, less 1 is 0xFF, inverted 0xFFFFFF00. Prefix 0 is
            // handled apart because shifting a 32-bit value by 32 is undefined, and values above
            // 32 would make the shift negative.
            const std::uint32_t mask = prefix == 0    ? 0
                                       : prefix >= 32 ? 0xFFFFFFFFu
                                                      : ~((1u << (32 - prefix)) - 1);
            const bool broadcast = adapter->OperStatus == IfOperStatusUp &&
                                   adapter->IfType != IF_TYPE_SOFTWARE_LOOPBACK;
            addresses.push_back(
                {ntohl(ipv4->sin_addr.s_addr), mask, Utf8(adapter->FriendlyName), broadcast});
        }
    }
    return addresses;
}

}  // namespace net
