/*
 * A UDP socket that tells which local address each datagram was sent to and can answer from a
 * chosen one, so one socket can serve several device addresses. Both directions carry the address
 * in an IP_PKTINFO control message beside the data. Addresses and ports are in host byte order
 * outside this class and are converted at the system calls.
 */
#include "pktinfo_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {
namespace {

constexpr std::size_t kReceiveBufferSize = 2048;

std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::optional<PktinfoSocket> PktinfoSocket::Bind(std::uint16_t port, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = SystemError("socket");
        return std::nullopt;
    }
    // From here the object owns the descriptor, so the error returns below close it.
    PktinfoSocket socket(fd);
    const int on = 1;
    // Set before bind, so no datagram can arrive without its address information.
    if (::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
        error = SystemError("IP_PKTINFO");
        return std::nullopt;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = SystemError("bind");
        return std::nullopt;
    }
    return socket;
}

PktinfoSocket::PktinfoSocket(PktinfoSocket&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

PktinfoSocket::~PktinfoSocket() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<Datagram> PktinfoSocket::Receive() {
    Datagram datagram;
    // The buffer starts at full size and is cut to the received length below; a longer datagram
    // loses its tail and is marked truncated.
    datagram.bytes.resize(kReceiveBufferSize);
    sockaddr_in source{};
    iovec data{datagram.bytes.data(), datagram.bytes.size()};
    // The control message macros read this buffer as cmsghdr, so it needs that type's alignment.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_name = &source;
    message.msg_namelen = sizeof source;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t length = ::recvmsg(fd_, &message, MSG_DONTWAIT);
    // Having nothing waiting and a real error look the same to the caller.
    if (length < 0) return std::nullopt;
    datagram.bytes.resize(static_cast<std::size_t>(length));
    datagram.truncated = (message.msg_flags & MSG_TRUNC) != 0;
    datagram.from = {ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            // The first is the destination in the packet's header, the second the local address it
            // came in on; for a broadcast the two differ.
            datagram.to = ntohl(info.ipi_addr.s_addr);
            datagram.local = ntohl(info.ipi_spec_dst.s_addr);
        }
    }
    return datagram;
}

bool PktinfoSocket::SendFrom(std::uint32_t from, net::Endpoint to,
                             std::span<const std::uint8_t> bytes) {
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(to.port);
    destination.sin_addr.s_addr = htonl(to.ip);
    // iovec has no const form; sendmsg only reads the bytes.
    iovec data{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = &destination;
    message.msg_namelen = sizeof destination;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // Finds room only because the control buffer and its length are already set.
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    // CMSG_LEN leaves out the trailing padding that CMSG_SPACE counts for the buffer.
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = htonl(from);  // the source address of the answer
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    // A failed send gives -1, which matches no size, so it returns false.
    return ::sendmsg(fd_, &message, 0) == static_cast<ssize_t>(bytes.size());
}

}  // namespace sim
