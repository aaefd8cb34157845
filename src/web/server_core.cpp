/*
 * Carries work between the I/O thread and the session's thread. A command waits in calls while its
 * reply stays in waiting under the same id, and a loopback datagram wakes the session's thread.
 * Counts and log lines gather under the same mutex until they are taken.
 */
#include "server_core.h"

#include <array>
#include <boost/asio/buffer.hpp>

#include "websocket_session.h"

namespace web {

namespace asio = boost::asio;
using udp = asio::ip::udp;

// Impl declares options before guard, so the PIN is read from options after given has been moved
// into it.
WebServer::Impl::Impl(WebOptions given) : options(std::move(given)), guard(options.pin) {}

void WebServer::Impl::Count(std::size_t WebRefusals::*reason) {
    const std::scoped_lock lock(mutex);
    ++(refusals.*reason);
}

void WebServer::Impl::CountRefusedConnection() {
    // The mutex does not guard places, so it is read before the lock. connections adds up; the
    // other three fields describe the latest refusal alone.
    auto [peer, count] = places.Busiest();
    const std::scoped_lock lock(mutex);
    ++refusals.connections;
    refusals.open_count = places.open();
    refusals.busiest_peer = std::move(peer);
    refusals.busiest_count = count;
}

void WebServer::Impl::Log(std::string line) {
    const std::scoped_lock lock(mutex);
    // When full, the new line is dropped and counted; the older ones stay.
    if (log_lines.size() >= kMaxWaitingLogLines) {
        ++refusals.log_lines;
        return;
    }
    log_lines.push_back(std::move(line));
}

bool WebServer::Impl::Call(std::vector<std::string> words, const std::string& peer,
                           std::function<void(const WebAnswer&)> reply) {
    const std::scoped_lock lock(mutex);
    // On false, reply has not been stored and will not be called.
    if (calls.size() >= kMaxWaitingCalls) {
        ++refusals.flooded;
        return false;
    }
    const std::uint64_t id = ++next_call;
    calls.push_back({id, std::move(words), peer});
    waiting.emplace(id, std::move(reply));
    // Three calls before the next TakeCalls send one datagram: the first finds wake_sent false,
    // the others true.
    if (!std::exchange(wake_sent, true)) {
        static constexpr std::array<char, 1> kWake{'w'};
        boost::beast::error_code ignored;
        wake_out.send(asio::buffer(kWake), 0, ignored);
    }
    return true;
}

void WebServer::Impl::OpenWake(boost::beast::error_code& error) {
    const udp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
    for (udp::socket* end : {&wake_in, &wake_out}) {
        if (!error) end->open(udp::v4(), error);
        if (!error) end->bind(loopback, error);
    }
    udp::endpoint in_end;
    udp::endpoint out_end;
    if (!error) in_end = wake_in.local_endpoint(error);
    if (!error) out_end = wake_out.local_endpoint(error);
    // The ports are known only after both binds, so connecting comes last.
    if (!error) wake_in.connect(out_end, error);
    if (!error) wake_out.connect(in_end, error);
    if (!error) wake_in.non_blocking(true, error);
}

// Needs wake_in non-blocking: the read that finds nothing sets error and ends the loop instead of
// hanging.
void WebServer::Impl::EmptyWake() {
    std::array<char, 16> datagram{};
    boost::beast::error_code error;
    while (!error) wake_in.receive(asio::buffer(datagram), 0, error);
}

void WebServer::Impl::ForgetClosedPages() {
    std::erase_if(sockets, [](const std::weak_ptr<WebSocketSession>& s) { return s.expired(); });
}

// Owning pointers keep each page alive while the caller goes through them.
std::vector<std::shared_ptr<WebSocketSession>> WebServer::Impl::OpenPages() {
    std::vector<std::shared_ptr<WebSocketSession>> open;
    ForgetClosedPages();
    for (const auto& weak : sockets) {
        if (auto socket = weak.lock()) open.push_back(std::move(socket));
    }
    return open;
}

}  // namespace web
