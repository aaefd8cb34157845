// vaz_tsl_listen A.B.C.D:PORT SECONDS: a TSL UMD 5.0 tally receiver for the
// lab tests. Prints one line per display of every packet received, decoded
// ("index=3 rh=1 text=1 lh=1 brightness=3 label=3"), or "bad packet".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bridge/bridge_options.h"
#include "bridge/shown_text.h"
#include "tsl_reader.h"

// Binds a UDP socket to the given address, then receives until the given number of seconds has
// passed. Each datagram goes through ReadTsl, and its displays are printed one per line, with the
// packet's screen number repeated on each. The exit status is 2 for bad arguments, 1 when the
// socket cannot be opened or bound, and 0 once the time is up.
int main(int argc, char** argv) {
    const auto where = argc == 3 ? bridge::ParseTarget(argv[1]) : std::nullopt;
    if (!where) {
        std::fprintf(stderr, "usage: vaz_tsl_listen A.B.C.D:PORT SECONDS\n");
        return 2;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(where->port);
    address.sin_addr.s_addr = htonl(where->ip);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::perror("vaz_tsl_listen");
        return 1;
    }
    // Printed only after bind has succeeded, so a script that waits for this line can send at once
    // without losing its first packet.
    std::printf("listening\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[2]));
    while (std::chrono::steady_clock::now() < end) {
        pollfd watched{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so the end time is checked again even when no packet
        // comes.
        if (::poll(&watched, 1, 100) <= 0) continue;
        std::uint8_t packet[2048];
        const ssize_t length = ::recv(fd, packet, sizeof packet, 0);
        if (length < 0) continue;
        const auto read = testing_support::ReadTsl({packet, static_cast<std::size_t>(length)});
        if (!read) {
            std::printf("bad packet\n");
        } else {
            for (const auto& d : read->displays) {
                std::printf("screen=%u index=%u rh=%d text=%d lh=%d brightness=%d label=%s\n",
                            read->screen, d.index, d.right, d.text, d.left, d.brightness,
                            bridge::ShownText(d.label).c_str());
            }
        }
        // Output to a pipe or a file is buffered in blocks; without the flush a waiting reader
        // would not see these lines until the program ends.
        std::fflush(stdout);
    }
    ::close(fd);
    return 0;
}
