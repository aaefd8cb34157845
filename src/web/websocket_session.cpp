/*
 * Carries one page's WebSocket from the handshake to its end. After the handshake the session
 * joins the server's list, sends the current state and keeps a read pending; a message passes the
 * PIN and rate checks before it becomes a command, and the answer to that command comes back later
 * by callback. States and answers share one outbox, written one message at a time. The handlers of
 * pending reads and writes keep the session alive, while the callbacks it leaves with the server
 * hold it only weakly.
 */
#include "websocket_session.h"

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>
#include <iterator>

#include "web_routes.h"

namespace web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// Messages waiting for a page that does not read; past it the page is
// closed. Its taps' answers can all come in one turn of this thread, and
// of its states only the one on its way and the newest wait.
constexpr std::size_t kMaxOutbox = kMaxWaitingCalls + 2;

}  // namespace

WebSocketSession::WebSocketSession(asio::ip::tcp::socket socket, WebServer::Impl& server,
                                   HeldPlace place, std::string peer, std::string cookie)
    : socket_(std::move(socket)),
      server_(server),
      place_(std::move(place)),
      peer_(std::move(peer)),
      cookie_(std::move(cookie)) {}

void WebSocketSession::Run(beast::http::request<beast::http::string_body> request) {
    server_.places.SetClose(place_.id(), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->Close();
    });
    websocket::stream_base::timeout timeout =
        websocket::stream_base::timeout::suggested(beast::role_type::server);
    // At 30 seconds, Beast pings a silent page after half that time, and the pong counts as life,
    // so an open page that nobody taps stays connected.
    timeout.idle_timeout = kIdleTimeout;
    timeout.keep_alive_pings = true;
    socket_.set_option(timeout);
    socket_.read_message_max(kMaxWebSocketMessageBytes);
    socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
        if (error) return;
        self->server_.ForgetClosedPages();
        self->server_.sockets.push_back(self);
        self->SendState(self->server_.page_message);
        self->Read();
    });
}

void WebSocketSession::Send(std::string message) {
    Queue({std::move(message), false});
}

// Waiting states are dropped and waiting answers keep their order: with S1 on its way, then an
// answer and S2, a new S3 leaves S1, the answer, S3. The front is left alone because the write
// under way reads its text in place.
void WebSocketSession::SendState(std::string message) {
    if (outbox_.size() > 1) {
        outbox_.erase(std::remove_if(std::next(outbox_.begin()), outbox_.end(),
                                     [](const Outgoing& waiting) { return waiting.state; }),
                      outbox_.end());
    }
    Queue({std::move(message), true});
}

// Closes the TCP stream without a WebSocket closing handshake; pending operations then fail, and
// their handlers return without starting others.
void WebSocketSession::Close() {
    beast::get_lowest_layer(socket_).close();
}

void WebSocketSession::Queue(Outgoing message) {
    if (outbox_.size() >= kMaxOutbox) {
        // A page that does not read: its place goes to another.
        server_.Count(&WebRefusals::flooded);
        Close();
        return;
    }
    outbox_.push_back(std::move(message));
    // A longer outbox has a write under way already, whose handler goes on to this message.
    if (outbox_.size() == 1) Write();
}

void WebSocketSession::Read() {
    socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->OnRead(error);
    });
}

void WebSocketSession::OnRead(beast::error_code error) {
    if (error == websocket::error::message_too_big) {
        server_.Count(&WebRefusals::oversize);
    }
    if (error) return;
    server_.places.Touch(place_.id(), GuardClock::now());
    const std::string text = beast::buffers_to_string(buffer_.data());
    // Emptied after the copy, or the next message would be appended to this one.
    buffer_.consume(buffer_.size());
    // A session that lapsed or ended with the PIN lets no more taps in.
    if (server_.guard.asks() &&
        server_.guard.Admit(peer_, cookie_, server_.Now()).kind != Verdict::Kind::kRight) {
        server_.Count(&WebRefusals::pin);
        Close();
        return;
    }
    if (!InBudget()) {
        server_.Count(&WebRefusals::flooded);
        // The count is not reset with the second: drops add up over the page's whole life, and the
        // 101st closes it.
        if (++dropped_ > kMaxDroppedMessages) {
            Close();
            return;
        }
        Read();
        return;
    }
    Take(text);
    Read();
}

void WebSocketSession::Take(const std::string& text) {
    std::vector<std::string> words = CommandWordsOf(text, server_.options.offers_command);
    if (words.empty()) {
        Send(R"({"type":"answer","status":404,"body":{"error":"no such command"}})");
        return;
    }
    // The answer may come after the page has gone, and is then dropped. Its json is put into the
    // text as it is, so it must be valid JSON already.
    const bool queued =
        server_.Call(std::move(words), peer_, [weak = weak_from_this()](const WebAnswer& answer) {
            if (const auto self = weak.lock()) {
                self->Send(R"({"type":"answer","status":)" + std::to_string(answer.status) +
                           R"(,"body":)" + answer.json + "}");
            }
        });
    if (!queued)
        Send(R"({"type":"answer","status":503,"body":{"error":"too many commands waiting"}})");
}

// Counts in windows that open with a message, not over a sliding second: 20 messages at the end of
// one window and 20 at the start of the next all pass.
bool WebSocketSession::InBudget() {
    const GuardClock::time_point now = GuardClock::now();
    if (now - second_ >= std::chrono::seconds(1)) {
        second_ = now;
        in_second_ = 0;
    }
    return ++in_second_ <= kWebSocketMessagesPerSecond;
}

void WebSocketSession::Write() {
    socket_.text(true);
    socket_.async_write(asio::buffer(outbox_.front().text),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            // The front stays in place after a failure, so the outbox does not
                            // come back to one message and no later Write starts.
                            if (error) return;
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty()) self->Write();
                        });
}

}  // namespace web
