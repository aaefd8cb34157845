// What the web server's roles share: the I/O thread's context and the
// state the listener, the HTTP and the WebSocket sessions read and change
// on it, and what the session's thread takes from it under the mutex.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/beast/core/error.hpp>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "connection_places.h"
#include "pin_guard.h"
#include "web_server.h"

namespace web {

class WebSocketSession;

struct WebServer::Impl {
    explicit Impl(WebOptions given);

    WebOptions options;
    // Before the I/O context: the connections its handlers still hold give
    // their places back as it goes.
    ConnectionPlaces places{kMaxConnections, kMaxConnectionsPerAddress};
    PinGuard guard;
    boost::asio::io_context io{1};
    boost::asio::ip::tcp::acceptor acceptor{io};
    std::uint16_t port = 0;  // set before the thread starts
    // The wake's two ends: the session's thread reads wake_in, this
    // thread writes wake_out; each is connected to the other.
    boost::asio::ip::udp::socket wake_in{io};
    boost::asio::ip::udp::socket wake_out{io};
    std::thread thread;

    // The I/O thread's own.
    std::string record_json;  // empty until the first read
    std::string cue_json;     // empty until the first
    std::string page_message = R"({"type":"state","online":false,"state":null})";
    std::uint64_t next_call = 0;
    std::map<std::uint64_t, std::function<void(const WebAnswer&)>> waiting;
    std::vector<std::weak_ptr<WebSocketSession>> sockets;

    // Shared with the session's thread.
    std::mutex mutex;
    std::deque<WebCall> calls;
    // A wake is on its way and the calls have not been taken since: one
    // datagram for any number of calls.
    bool wake_sent = false;
    std::vector<std::string> log_lines;
    WebRefusals refusals;

    GuardClock::time_point Now() const {
        return options.clock ? options.clock() : GuardClock::now();
    }
    void Count(std::size_t WebRefusals::*reason);
    // A connection refused: counted with who holds the most places.
    void CountRefusedConnection();
    void Log(std::string line);
    // A command for the session's thread; false when too many wait.
    bool Call(std::vector<std::string> words, const std::string& peer,
              std::function<void(const WebAnswer&)> reply);
    // Connects the wake's two ends on 127.0.0.1, ports the system picks.
    void OpenWake(boost::beast::error_code& error);
    void EmptyWake();
    // The live pages, the closed ones forgotten.
    std::vector<std::shared_ptr<WebSocketSession>> OpenPages();
    void ForgetClosedPages();
};

// One of the places, given back when its connection ends.
class HeldPlace {
  public:
    HeldPlace(WebServer::Impl& server, ConnectionPlaces::Id id) : server_(&server), id_(id) {}
    ~HeldPlace() {
        if (server_ != nullptr) server_->places.Release(id_);
    }
    HeldPlace(HeldPlace&& other) noexcept
        : server_(std::exchange(other.server_, nullptr)), id_(other.id_) {}
    HeldPlace(const HeldPlace&) = delete;
    HeldPlace& operator=(const HeldPlace&) = delete;
    HeldPlace& operator=(HeldPlace&&) = delete;

    ConnectionPlaces::Id id() const { return id_; }

  private:
    WebServer::Impl* server_;
    ConnectionPlaces::Id id_;
};

}  // namespace web
