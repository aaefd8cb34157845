/*
 * Connects two loopback UDP sockets to each other, so that a byte sent from one makes the other
 * readable to a wait on sockets. After Open has succeeded, Wake uses out alone, while Socket and
 * Empty use in alone. The io_context is never run, as the calls are synchronous.
 */
#include "midi_wake.h"

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

namespace bridge {

namespace asio = boost::asio;
using asio::ip::udp;

struct MidiWake::Sockets {
    asio::io_context context;
    udp::socket in{context};
    udp::socket out{context};
};

MidiWake::MidiWake() : sockets_(std::make_unique<Sockets>()) {}

MidiWake::~MidiWake() = default;

std::optional<std::string> MidiWake::Open() {
    boost::system::error_code error;
    const udp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
    // Each step runs only while error is clear, so the first failure is the one reported. Port 0
    // lets the system choose, hence the endpoints are read back before connecting.
    for (udp::socket* end : {&sockets_->in, &sockets_->out}) {
        if (!error) end->open(udp::v4(), error);
        if (!error) end->bind(loopback, error);
    }
    udp::endpoint in_end;
    udp::endpoint out_end;
    if (!error) in_end = sockets_->in.local_endpoint(error);
    if (!error) out_end = sockets_->out.local_endpoint(error);
    // Connected both ways: only the other end's datagrams are taken.
    if (!error) sockets_->in.connect(out_end, error);
    if (!error) sockets_->out.connect(in_end, error);
    if (!error) sockets_->in.non_blocking(true, error);
    if (error) return error.message();
    return std::nullopt;
}

void MidiWake::Wake() {
    constexpr std::array<char, 1> kWake{'w'};
    boost::system::error_code ignored;
    sockets_->out.send(asio::buffer(kWake), 0, ignored);
}

net::SocketHandle MidiWake::Socket() const {
    if (!sockets_->in.is_open()) return net::kNoSocket;
    return static_cast<net::SocketHandle>(sockets_->in.native_handle());
}

void MidiWake::Empty() {
    // Reads until a receive fails, so one Empty clears several wakes. Open's non_blocking on this
    // end keeps the last receive from waiting for more.
    std::array<char, 16> datagram{};
    boost::system::error_code error;
    while (!error) sockets_->in.receive(asio::buffer(datagram), 0, error);
}

}  // namespace bridge
