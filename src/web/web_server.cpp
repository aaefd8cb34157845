// All of Boost.Beast lives in this one file: it compiles slowly.
#include "web_server.h"

#include <algorithm>
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "link/terminal_text.h"
#include "same_secret.h"
#include "web_origin.h"
#include "web_routes.h"

namespace web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using udp = asio::ip::udp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kCookieName = "vaz_session";
// Sessions opened by the PIN at most; the oldest goes first.
constexpr std::size_t kMaxPinSessions = 64;
// Messages waiting for a page that does not read; past it the page is
// closed. Its taps' answers can all come in one turn of this thread, and
// of its states only the one on its way and the newest wait.
constexpr std::size_t kMaxOutbox = kMaxWaitingCalls + 2;
constexpr std::size_t kTokenBytes = 16;
// What the log shows of a received path.
constexpr std::size_t kShownTargetBytes = 64;

std::string JsonError(std::string_view why) {
    return std::string("{\"error\":\"") + std::string(why) + "\"}";
}

std::string Shown(std::string_view received) {
    return devlink::TerminalSafe(devlink::Utf8FromLatin1(received.substr(0, kShownTargetBytes)));
}

// The value of one cookie in a Cookie header, or empty.
std::string_view CookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const std::size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
            return pair.substr(name.size() + 1);
        }
        if (end == std::string_view::npos) break;
        header.remove_prefix(end + 1);
    }
    return {};
}

class Slot;
class WebSocketSession;

}  // namespace

struct WebServer::Impl {
    explicit Impl(WebOptions given) : options(std::move(given)) {}

    WebOptions options;
    // Before the I/O context: the connections its handlers still hold give
    // their places back as it goes.
    std::size_t open_connections = 0;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::uint16_t port = 0;  // set before the thread starts
    // The wake's two ends: the session's thread reads wake_in, this
    // thread writes wake_out; each is connected to the other.
    udp::socket wake_in{io};
    udp::socket wake_out{io};
    std::thread thread;

    // The I/O thread's own.
    std::string record_json;  // empty until the first read
    std::string page_message = R"({"type":"state","online":false,"state":null})";
    std::uint64_t next_call = 0;
    std::map<std::uint64_t, std::function<void(const WebAnswer&)>> waiting;
    std::vector<std::weak_ptr<WebSocketSession>> sockets;
    std::deque<std::string> pin_sessions;
    Clock::time_point wrong_pin_minute{};
    int wrong_pins = 0;
    std::mt19937_64 token_source{std::random_device{}()};

    // Shared with the session's thread.
    std::mutex mutex;
    std::deque<WebCall> calls;
    // A wake is on its way and the calls have not been taken since: one
    // datagram for any number of calls.
    bool wake_sent = false;
    std::vector<std::string> log_lines;
    WebRefusals refusals;

    void Accept();
    void Count(std::size_t WebRefusals::*reason) {
        const std::scoped_lock lock(mutex);
        ++(refusals.*reason);
    }
    void Log(std::string line) {
        const std::scoped_lock lock(mutex);
        if (log_lines.size() >= kMaxWaitingLogLines) {
            ++refusals.log_lines;
            return;
        }
        log_lines.push_back(std::move(line));
    }
    // A command for the session's thread; false when too many wait.
    bool Call(std::vector<std::string> words, const std::string& peer,
              std::function<void(const WebAnswer&)> reply) {
        const std::scoped_lock lock(mutex);
        if (calls.size() >= kMaxWaitingCalls) {
            ++refusals.flooded;
            return false;
        }
        const std::uint64_t id = ++next_call;
        calls.push_back({id, std::move(words), peer});
        waiting.emplace(id, std::move(reply));
        if (!std::exchange(wake_sent, true)) {
            static constexpr std::array<char, 1> kWake{'w'};
            beast::error_code ignored;
            wake_out.send(asio::buffer(kWake), 0, ignored);
        }
        return true;
    }
    // Connects the wake's two ends on 127.0.0.1, ports the system picks.
    void OpenWake(beast::error_code& error) {
        const udp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
        for (udp::socket* end : {&wake_in, &wake_out}) {
            if (!error) end->open(udp::v4(), error);
            if (!error) end->bind(loopback, error);
        }
        udp::endpoint in_end;
        udp::endpoint out_end;
        if (!error) in_end = wake_in.local_endpoint(error);
        if (!error) out_end = wake_out.local_endpoint(error);
        if (!error) wake_in.connect(out_end, error);
        if (!error) wake_out.connect(in_end, error);
        if (!error) wake_in.non_blocking(true, error);
    }
    void EmptyWake() {
        std::array<char, 16> datagram{};
        beast::error_code error;
        while (!error) wake_in.receive(asio::buffer(datagram), 0, error);
    }
    bool HasPinSession(std::string_view token) const {
        return !token.empty() &&
               std::find(pin_sessions.begin(), pin_sessions.end(), token) != pin_sessions.end();
    }
    bool Allowed(const Request& request) const {
        return !options.pin ||
               HasPinSession(CookieValue(request[http::field::cookie], kCookieName));
    }
    std::string NewPinSession() {
        std::string token;
        for (std::size_t i = 0; i < kTokenBytes; ++i) {
            static constexpr std::string_view kHex = "0123456789abcdef";
            const auto byte = static_cast<unsigned>(token_source() & 0xFF);
            token += kHex[byte >> 4];
            token += kHex[byte & 0xF];
        }
        if (pin_sessions.size() >= kMaxPinSessions) pin_sessions.pop_front();
        pin_sessions.push_back(token);
        return token;
    }
    // Whether the PIN may be tried now, and whether it is right.
    std::optional<bool> TryPin(std::string_view given) {
        const Clock::time_point now = Clock::now();
        if (now - wrong_pin_minute >= std::chrono::minutes(1)) {
            wrong_pin_minute = now;
            wrong_pins = 0;
        }
        if (wrong_pins >= kMaxWrongPinsPerMinute) return std::nullopt;
        const bool right = options.pin(given);
        if (!right) ++wrong_pins;
        return right;
    }
};

namespace {

// One of the kMaxConnections places, given back when its connection ends.
class Slot {
  public:
    explicit Slot(WebServer::Impl& server) : server_(&server) { ++server_->open_connections; }
    ~Slot() {
        if (server_ != nullptr) --server_->open_connections;
    }
    Slot(Slot&& other) noexcept : server_(std::exchange(other.server_, nullptr)) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    Slot& operator=(Slot&&) = delete;

  private:
    WebServer::Impl* server_;
};

class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
  public:
    WebSocketSession(tcp::socket socket, WebServer::Impl& server, Slot slot, std::string peer)
        : socket_(std::move(socket)),
          server_(server),
          slot_(std::move(slot)),
          peer_(std::move(peer)) {}

    void Run(Request request) {
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.idle_timeout = kIdleTimeout;
        timeout.keep_alive_pings = true;
        socket_.set_option(timeout);
        socket_.read_message_max(kMaxWebSocketMessageBytes);
        socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error) return;
            auto& sockets = self->server_.sockets;
            std::erase_if(sockets,
                          [](const std::weak_ptr<WebSocketSession>& s) { return s.expired(); });
            sockets.push_back(self);
            self->SendState(self->server_.page_message);
            self->Read();
        });
    }

    void Send(std::string message) { Queue({std::move(message), false}); }

    // A state not yet on its way gives way to this newer one.
    void SendState(std::string message) {
        if (outbox_.size() > 1) {
            outbox_.erase(std::remove_if(std::next(outbox_.begin()), outbox_.end(),
                                         [](const Outgoing& waiting) { return waiting.state; }),
                          outbox_.end());
        }
        Queue({std::move(message), true});
    }

  private:
    struct Outgoing {
        std::string text;
        bool state = false;
    };

    void Queue(Outgoing message) {
        if (outbox_.size() >= kMaxOutbox) {
            // A page that does not read: its place goes to another.
            server_.Count(&WebRefusals::flooded);
            beast::get_lowest_layer(socket_).close();
            return;
        }
        outbox_.push_back(std::move(message));
        if (outbox_.size() == 1) Write();
    }

    void Read() {
        socket_.async_read(buffer_,
                           [self = shared_from_this()](beast::error_code error, std::size_t) {
                               self->OnRead(error);
                           });
    }

    void OnRead(beast::error_code error) {
        if (error == websocket::error::message_too_big) server_.Count(&WebRefusals::oversize);
        if (error) return;
        const std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        if (!InBudget()) {
            server_.Count(&WebRefusals::flooded);
            if (++dropped_ > kMaxDroppedMessages) {
                beast::get_lowest_layer(socket_).close();
                return;
            }
            Read();
            return;
        }
        std::vector<std::string> words = CommandWordsOf(text);
        if (words.empty()) {
            Send(R"({"type":"answer","status":404,"body":{"error":"no such command"}})");
        } else {
            const bool queued = server_.Call(
                std::move(words), peer_, [weak = weak_from_this()](const WebAnswer& answer) {
                    if (const auto self = weak.lock()) {
                        self->Send(R"({"type":"answer","status":)" + std::to_string(answer.status) +
                                   R"(,"body":)" + answer.json + "}");
                    }
                });
            if (!queued)
                Send(
                    R"({"type":"answer","status":503,"body":{"error":"too many commands waiting"}})");
        }
        Read();
    }

    bool InBudget() {
        const Clock::time_point now = Clock::now();
        if (now - second_ >= std::chrono::seconds(1)) {
            second_ = now;
            in_second_ = 0;
        }
        return ++in_second_ <= kWebSocketMessagesPerSecond;
    }

    void Write() {
        socket_.text(true);
        socket_.async_write(asio::buffer(outbox_.front().text),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                if (error) return;
                                self->outbox_.pop_front();
                                if (!self->outbox_.empty()) self->Write();
                            });
    }

    websocket::stream<beast::tcp_stream> socket_;
    WebServer::Impl& server_;
    Slot slot_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> outbox_;  // the front is on its way
    Clock::time_point second_{};
    int in_second_ = 0;
    int dropped_ = 0;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, WebServer::Impl& server, Slot slot)
        : stream_(std::move(socket)), server_(server), slot_(std::move(slot)) {
        beast::error_code error;
        const tcp::endpoint remote = stream_.socket().remote_endpoint(error);
        if (!error) peer_ = remote.address().to_string();
    }

    void Read() {
        parser_.emplace();
        parser_->header_limit(kMaxHeaderBytes);
        parser_->body_limit(kMaxBodyBytes);
        stream_.expires_after(kIdleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->OnRead(error);
                         });
    }

  private:
    void OnRead(beast::error_code error) {
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == asio::error::operation_aborted || error == asio::error::connection_reset ||
            error == asio::error::eof) {
            return;
        }
        if (error == http::error::header_limit || error == http::error::body_limit) {
            server_.Count(&WebRefusals::oversize);
            Reply(error == http::error::header_limit ? http::status::request_header_fields_too_large
                                                     : http::status::payload_too_large,
                  JsonError("too large"), true);
            return;
        }
        if (error) {
            server_.Count(&WebRefusals::malformed);
            Reply(http::status::bad_request, JsonError("not a request"), true);
            return;
        }
        Handle(parser_->release());
    }

    void Handle(Request request) {
        keep_alive_ = request.keep_alive();
        const std::string_view host = request[http::field::host];
        if (!OriginAllowed(request[http::field::origin], host)) {
            server_.Count(&WebRefusals::origin);
            server_.Log("web: refused " + Shown(request.method_string()) + " " +
                        Shown(request.target()) + " from " + peer_ + ": Origin " +
                        Shown(request[http::field::origin]) + " is not this host " + Shown(host));
            Reply(http::status::forbidden, JsonError("not from this panel's own page"));
            return;
        }
        Route route = RouteOf(request.method_string(), request.target());
        switch (route.kind) {
            case Route::Kind::kPage:
                Reply(http::status::ok, std::string(route.page->body), false,
                      route.page->content_type);
                return;
            case Route::Kind::kNotFound:
                Reply(http::status::not_found, JsonError("no such page or command"));
                return;
            case Route::Kind::kWrongMethod:
                Reply(http::status::method_not_allowed,
                      JsonError("use " + std::string(route.allow)), false, "application/json",
                      route.allow);
                return;
            case Route::Kind::kLogin:
                Login(request.body());
                return;
            default:
                break;
        }
        if (!server_.Allowed(request)) {
            server_.Count(&WebRefusals::pin);
            Reply(http::status::unauthorized, JsonError("PIN needed"));
            return;
        }
        if (route.kind == Route::Kind::kState) {
            if (server_.record_json.empty()) {
                Reply(http::status::service_unavailable,
                      JsonError("the switcher has not been read yet"));
            } else {
                Reply(http::status::ok, server_.record_json);
            }
        } else if (route.kind == Route::Kind::kCommand) {
            Command(std::move(route.words));
        } else if (!websocket::is_upgrade(request)) {
            server_.Count(&WebRefusals::malformed);
            Reply(http::status::bad_request, JsonError("a WebSocket only"));
        } else {
            stream_.expires_never();
            std::make_shared<WebSocketSession>(stream_.release_socket(), server_, std::move(slot_),
                                               peer_)
                ->Run(std::move(request));
        }
    }

    void Command(std::vector<std::string> words) {
        const bool queued = server_.Call(
            std::move(words), peer_, [self = shared_from_this()](const WebAnswer& answer) {
                self->Reply(static_cast<http::status>(answer.status), answer.json);
            });
        if (!queued)
            Reply(http::status::service_unavailable, JsonError("too many commands waiting"));
    }

    void Login(std::string_view pin) {
        if (!server_.options.pin) {
            Reply(http::status::ok, "{}");
            return;
        }
        const std::optional<bool> right = server_.TryPin(pin);
        if (right != true) {
            server_.Count(&WebRefusals::pin);
            server_.Log("web: a wrong PIN from " + peer_);
            Reply(right ? http::status::forbidden : http::status::too_many_requests,
                  JsonError(right ? "wrong PIN" : "too many wrong PINs: wait a minute"));
            return;
        }
        cookie_ = std::string(kCookieName) + "=" + server_.NewPinSession() +
                  "; Path=/; HttpOnly; SameSite=Strict";
        Reply(http::status::ok, "{}");
    }

    void Reply(http::status status, std::string body, bool close = false,
               std::string_view type = "application/json", std::string_view allow = {}) {
        auto response = std::make_shared<Response>(status, 11);
        response->set(http::field::server, "VA_ZERIDIVE");
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("X-Frame-Options", "DENY");
        response->set("Content-Security-Policy",
                      "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                      "connect-src 'self'; frame-ancestors 'none'");
        if (!allow.empty()) response->set(http::field::allow, allow);
        if (!cookie_.empty()) response->set(http::field::set_cookie, std::exchange(cookie_, {}));
        response->keep_alive(keep_alive_ && !close);
        response->body() = std::move(body);
        response->prepare_payload();
        http::async_write(
            stream_, *response,
            [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                if (error || !response->keep_alive()) {
                    beast::error_code ignored;
                    self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                    return;
                }
                self->Read();
            });
    }

    beast::tcp_stream stream_;
    WebServer::Impl& server_;
    Slot slot_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    bool keep_alive_ = false;
    std::string cookie_;
};

}  // namespace

void WebServer::Impl::Accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            if (open_connections >= kMaxConnections) {
                Count(&WebRefusals::connections);
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // A lamp's push goes out at once, not after the last one's ACK.
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<HttpSession>(std::move(socket), *this, Slot(*this))->Read();
            }
        }
        Accept();
    });
}

PinCheck SamePin(std::string pin) {
    return [pin = std::move(pin)](std::string_view given) { return SameSecret(given, pin); };
}

WebServer::WebServer(WebOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

WebServer::~WebServer() {
    Stop();
}

void WebServer::Stop() {
    if (!impl_->thread.joinable()) return;
    asio::post(impl_->io, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->io.stop();
    });
    impl_->thread.join();
}

std::optional<std::string> WebServer::Start() {
    beast::error_code error;
    const tcp::endpoint endpoint(asio::ip::address_v4(impl_->options.bind_ip), impl_->options.port);
    impl_->acceptor.open(endpoint.protocol(), error);
    if (!error) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) impl_->acceptor.bind(endpoint, error);
    if (!error) impl_->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (!error) impl_->OpenWake(error);
    if (error) return error.message();
    impl_->port = impl_->acceptor.local_endpoint(error).port();
    impl_->Accept();
    impl_->thread = std::thread([this] { impl_->io.run(); });
    return std::nullopt;
}

std::uint16_t WebServer::port() const {
    return impl_->port;
}

std::intptr_t WebServer::WakeSocket() const {
    return static_cast<std::intptr_t>(impl_->wake_in.native_handle());
}

std::vector<WebCall> WebServer::TakeCalls() {
    // Emptied before the calls are taken: a call that comes after them
    // sends a wake of its own.
    impl_->EmptyWake();
    const std::scoped_lock lock(impl_->mutex);
    impl_->wake_sent = false;
    std::vector<WebCall> taken(std::make_move_iterator(impl_->calls.begin()),
                               std::make_move_iterator(impl_->calls.end()));
    impl_->calls.clear();
    return taken;
}

void WebServer::Answer(std::uint64_t id, WebAnswer answer) {
    asio::post(impl_->io, [this, id, answer = std::move(answer)] {
        const auto found = impl_->waiting.find(id);
        if (found == impl_->waiting.end()) return;
        const auto reply = std::move(found->second);
        impl_->waiting.erase(found);
        reply(answer);
    });
}

void WebServer::PublishState(std::string record_json, std::string page_message) {
    asio::post(
        impl_->io, [this, record_json = std::move(record_json), json = std::move(page_message)] {
            impl_->record_json = record_json;
            impl_->page_message = json;
            auto& sockets = impl_->sockets;
            std::erase_if(sockets,
                          [](const std::weak_ptr<WebSocketSession>& s) { return s.expired(); });
            for (const auto& weak : sockets) {
                if (const auto socket = weak.lock()) socket->SendState(json);
            }
        });
}

WebRefusals WebServer::TakeRefusals() {
    const std::scoped_lock lock(impl_->mutex);
    return std::exchange(impl_->refusals, {});
}

std::vector<std::string> WebServer::TakeLogLines() {
    const std::scoped_lock lock(impl_->mutex);
    return std::exchange(impl_->log_lines, {});
}

}  // namespace web
