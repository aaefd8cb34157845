/*
 * Runs one connection as a loop of callbacks: wait for a first byte, parse a whole request, route
 * it, check its session where the route needs one, and send one answer, after which a kept-alive
 * connection waits again. A pending callback holds a shared_ptr to the session, so the session
 * lives while an operation is outstanding and ends, closing its socket, when a callback returns
 * without starting another. One request is in hand at a time, so keep_alive_, cookie_ and
 * retry_after_ can be plain members that one step sets and Reply uses. A WebSocket handshake
 * leaves the loop by moving the socket and the place out.
 */
#include "http_session.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "web_origin.h"
#include "web_routes.h"
#include "websocket_session.h"

namespace web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Both the cookie set by Login and the lookups in LetIn and Handle use this, so the two sides stay
// in step.
constexpr std::string_view kCookieName = "vaz_session";
// The first read of a request: small, so an idle connection holds little.
constexpr std::size_t kFirstReadBytes = 512;
// After a refusal that closes, what the peer still sends is read and
// dropped till it closes its side, for this long and this much at most, so
// that the answer is not lost to a reset; a peer that sends without end is
// cut off at once.
constexpr std::chrono::seconds kLingerTime{2};
// Counted in DropTheRest, whose reads take at most 512 bytes each: 128 full reads make 65536 and
// end the linger.
constexpr std::size_t kMaxLingerBytes = 64 * 1024;

// The text goes in unescaped, so callers may pass only words without quotes, backslashes or
// control characters, and not text a peer sent.
std::string JsonError(std::string_view why) {
    return std::string("{\"error\":\"") + std::string(why) + "\"}";
}

// As received: the lines' taker makes them safe to show (TakeLogLines).
std::string Bounded(std::string_view received) {
    // A shorter text comes back whole, since substr stops at its end; only a longer one is cut.
    return std::string(received.substr(0, kLoggedPartBytes));
}

// The value of one cookie in a Cookie header, or empty.
std::string_view CookieValue(std::string_view header, std::string_view name) {
    // For "a=1; vaz_session=xy" the first round rejects "a=1" and drops four characters, the
    // second strips the leading space and returns "xy".
    while (!header.empty()) {
        const std::size_t end = header.find(';');
        // With no semicolon left, end is npos and substr takes the whole remainder, so the last
        // cookie is looked at too.
        std::string_view pair = header.substr(0, end);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        // The size test comes first so that the index stays inside the pair; the '=' test keeps a
        // longer name such as "vaz_session2" from matching.
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
            // A view into the header, good only while the request lives. The first cookie of the
            // name wins, and one with an empty value looks the same as none.
            return pair.substr(name.size() + 1);
        }
        // Must come before the next line: npos + 1 wraps to 0, which would remove nothing and loop
        // for ever.
        if (end == std::string_view::npos) break;
        header.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace

// The server is kept by reference and so has to outlive the session; the socket and the place are
// owned from here on.
HttpSession::HttpSession(tcp::socket socket, WebServer::Impl& server, HeldPlace place,
                         std::string peer)
    : stream_(std::move(socket)),
      server_(server),
      place_(std::move(place)),
      peer_(std::move(peer)),
      chunk_header_([](std::uint64_t, std::string_view extensions, beast::error_code& error) {
          // Setting the error stops the parse, and OnRead then treats it like a body over its
          // limit: counted as oversize and answered with 413.
          if (extensions.size() > kMaxChunkExtensionBytes) error = http::error::body_limit;
      }) {}

// Cannot be part of the constructor: weak_from_this and shared_from_this work only once a
// shared_ptr owns the session.
void HttpSession::Start() {
    // The closer holds a weak pointer so that the table of places does not keep a finished session
    // alive; for one already gone it does nothing.
    server_.places.SetClose(place_.id(), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->Close();
    });
    AwaitRequest();
}

// Closing the socket cancels the read or write in progress; its handler then runs with an error
// and returns, which lets go of the session. An error from the close itself changes nothing, so it
// is dropped.
void HttpSession::Close() {
    beast::error_code ignored;
    stream_.socket().close(ignored);
}

// The idle wait ends at a request's first byte; from there the whole
// request has its deadline, however slowly the rest comes.
void HttpSession::AwaitRequest() {
    // A peer may send its next request before the last answer, and those bytes can already be in
    // the buffer. Waiting for new ones would then leave a complete request unread until the idle
    // timeout.
    if (buffer_.size() > 0) {
        Read();
        return;
    }
    stream_.expires_after(kIdleTimeout);
    stream_.async_read_some(buffer_.prepare(kFirstReadBytes),
                            [self = shared_from_this()](beast::error_code error, std::size_t n) {
                                // Timeout, close and a peer that left all end here without an
                                // answer: with no new operation started, the session goes.
                                if (error) return;
                                // The bytes read belong to the buffer only after commit, so this
                                // has to precede Read, whose parser starts with them.
                                self->buffer_.commit(n);
                                self->Read();
                            });
}

void HttpSession::Read() {
    // A parser serves a single message, so each request gets a new one, and the limits and the
    // chunk callback have to be set on it again.
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(kMaxBodyBytes);
    parser_->on_chunk_header(chunk_header_);
    stream_.expires_after(server_.options.request_deadline);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
}

// Sorts a finished read into four outcomes: a peer that is gone gets no answer, a request over a
// bound gets 431 or 413, a broken one gets 400, and a whole one goes on to Handle.
void HttpSession::OnRead(beast::error_code error) {
    if (error == http::error::end_of_stream || error == beast::error::timeout ||
        error == asio::error::operation_aborted || error == asio::error::connection_reset ||
        error == asio::error::eof) {
        return;
    }
    // buffer_overflow means that buffer_ reached kMaxRequestBufferBytes before the parser was
    // done. These answers close the connection, because the rest of the request is unread and
    // would otherwise be parsed as the next one.
    if (error == http::error::header_limit || error == http::error::body_limit ||
        error == http::error::buffer_overflow) {
        server_.Count(&WebRefusals::oversize);
        Reply(error == http::error::header_limit ? http::status::request_header_fields_too_large
                                                 : http::status::payload_too_large,
              JsonError("too large"), true);
        return;
    }
    // The peer has closed its side: nothing is left to read before closing.
    if (error == http::error::partial_message) peer_done_ = true;
    // A request cut short by the peer's close comes here as well, with peer_done_ set so that
    // Reply skips the linger.
    if (error) {
        server_.Count(&WebRefusals::malformed);
        Reply(http::status::bad_request, JsonError("not a request"), true);
        return;
    }
    // Only a request read whole counts as activity; a connection that trickles bytes keeps its
    // older time and is sooner the one idle longest.
    server_.places.Touch(place_.id(), GuardClock::now());
    Handle(parser_->release());
}

// Checks the origin, then the route, then the session. Each path has to end in one Reply or in the
// hand-over to a WebSocketSession: no read is outstanding here, so a path without either would end
// the connection unanswered.
void HttpSession::Handle(Request request) {
    keep_alive_ = request.keep_alive();
    const std::string_view host = request[http::field::host];
    // Done ahead of routing so that it covers login, commands and the WebSocket handshake alike; a
    // browser lets a page from elsewhere open a WebSocket, so the server has to compare the origin
    // itself.
    if (!OriginAllowed(request[http::field::origin], host)) {
        server_.Count(&WebRefusals::origin);
        server_.Log("web: refused " + Bounded(request.method_string()) + " " +
                    Bounded(request.target()) + " from " + peer_ + ": Origin " +
                    Bounded(request[http::field::origin]) + " is not this host " + Bounded(host));
        Reply(http::status::forbidden, JsonError("not from this panel's own page"));
        return;
    }
    Route route =
        RouteOf(request.method_string(), request.target(), server_.options.offers_command);
    // The kinds answered inside the switch need no session: a browser must be able to load the
    // page and log in before it has a cookie. The others fall through to LetIn, so a new kind that
    // shows or changes something belongs below it.
    switch (route.kind) {
        case Route::Kind::kPage:
            Reply(http::status::ok, std::string(route.page->body), false, route.page->content_type);
            return;
        case Route::Kind::kNotFound:
            Reply(http::status::not_found, JsonError("no such page or command"));
            return;
        case Route::Kind::kWrongMethod:
            // route.allow goes out twice, as words in the body and as the Allow header that a 405
            // has to carry.
            Reply(http::status::method_not_allowed, JsonError("use " + std::string(route.allow)),
                  false, "application/json", route.allow);
            return;
        case Route::Kind::kLogin:
            Login(request.body());
            return;
        default:
            break;
    }
    if (!LetIn(request)) return;
    if (route.kind == Route::Kind::kState) {
        if (server_.record_json.empty()) {
            Reply(http::status::service_unavailable,
                  JsonError("the switcher has not been read yet"));
        } else {
            Reply(http::status::ok, server_.record_json);
        }
    } else if (route.kind == Route::Kind::kCue) {
        if (server_.cue_json.empty()) {
            Reply(http::status::not_found, JsonError("no cue lists here"));
        } else {
            Reply(http::status::ok, server_.cue_json);
        }
    } else if (route.kind == Route::Kind::kCommand) {
        Command(std::move(route.words));
    } else if (!beast::websocket::is_upgrade(request)) {
        // State, cue and command are dealt with above, so what is left is the WebSocket's route,
        // reached here by a request without the upgrade headers.
        server_.Count(&WebRefusals::malformed);
        Reply(http::status::bad_request, JsonError("a WebSocket only"));
    } else {
        // Lifts the deadline set in Read, which was meant for one request and not for the life of
        // a WebSocket.
        stream_.expires_never();
        // Copied, because CookieValue returns a view into the request, which is moved away in the
        // same statement that starts the WebSocket.
        std::string cookie(CookieValue(request[http::field::cookie], kCookieName));
        // Leaves stream_ and place_ moved-from, so nothing here may use them afterwards. No
        // callback is started either, and this session ends when the current one returns.
        std::make_shared<WebSocketSession>(stream_.release_socket(), server_, std::move(place_),
                                           peer_, std::move(cookie))
            ->Run(std::move(request));
    }
}

// Turns the guard's verdict on the cookie into true, or into an answer already sent and false; the
// caller must not reply again after false.
bool HttpSession::LetIn(const Request& request) {
    const std::string_view cookie = CookieValue(request[http::field::cookie], kCookieName);
    const Verdict verdict = server_.guard.Admit(peer_, cookie, server_.Now());
    switch (verdict.kind) {
        case Verdict::Kind::kRight:
            // Without a PIN the guard lets everyone in. Marking those connections too would leave
            // ConnectionPlaces none to close for a newcomer once it is full.
            if (server_.guard.asks()) server_.places.HoldsSession(place_.id());
            return true;
        case Verdict::Kind::kLockedOut:
            server_.Count(&WebRefusals::locked_out);
            TooManyTries(verdict.wait);
            return false;
        case Verdict::Kind::kWrong:
            // The wait is zero while free tries are left, so the log gets a line only when a guess
            // sets a wait.
            if (verdict.wait.count() > 0) {
                server_.Log("web: cookie guesses from " + peer_ + " locked out for " +
                            std::to_string(verdict.wait.count()) + " s");
            }
            break;
        case Verdict::Kind::kMissing:
        case Verdict::Kind::kNoToken:
            break;
    }
    // A wrong cookie and a missing one get the same answer, so a guesser is not told which it was.
    server_.Count(&WebRefusals::pin);
    Reply(http::status::unauthorized, JsonError("PIN needed"));
    return false;
}

void HttpSession::Command(std::vector<std::string> words) {
    // The answer comes later, through the callback. Its shared_ptr keeps the session alive
    // meanwhile, since neither a read nor a write is outstanding while the command waits.
    const bool queued =
        server_.Call(std::move(words), peer_, [self = shared_from_this()](const WebAnswer& answer) {
            self->Reply(static_cast<http::status>(answer.status), answer.json);
        });
    // Just one of the two may answer: this relies on Call not running the callback once it has
    // returned false.
    if (!queued) Reply(http::status::service_unavailable, JsonError("too many commands waiting"));
}

// The PIN is a view of the request's body, which Handle holds until this returns; nothing started
// here may keep it.
void HttpSession::Login(std::string_view pin) {
    const Verdict verdict = server_.guard.Login(peer_, pin, server_.Now());
    switch (verdict.kind) {
        case Verdict::Kind::kRight:
            // When no PIN is asked for, the verdict is right but its token is empty, so there is
            // no cookie to set and no session to hold the place.
            if (server_.guard.asks()) {
                server_.places.HoldsSession(place_.id());
                // Reply sends it with the answer below. No lifetime is given, so the browser drops
                // it with its own session, while the guard ends the token after kSessionLifetime.
                // HttpOnly keeps it from page scripts, and SameSite=Strict from requests that
                // other sites start.
                cookie_ = std::string(kCookieName) + "=" + verdict.token +
                          "; Path=/; HttpOnly; SameSite=Strict";
            }
            Reply(http::status::ok, "{}");
            return;
        case Verdict::Kind::kLockedOut:
            server_.Count(&WebRefusals::locked_out);
            TooManyTries(verdict.wait);
            return;
        case Verdict::Kind::kNoToken:
            // The PIN was right in this case, so it is not counted as a refusal, and 503 tells the
            // peer that the trouble is on this side.
            server_.Log("web: no session for " + peer_ + ": the system's generator failed");
            Reply(http::status::service_unavailable, JsonError("no session to be had"));
            return;
        case Verdict::Kind::kWrong:
        case Verdict::Kind::kMissing:
            break;
    }
    // Answered with 403, where LetIn uses 401, so a client can tell a wrong PIN from a session it
    // still has to open.
    server_.Count(&WebRefusals::pin);
    server_.Log(verdict.wait.count() > 0 ? "web: PIN tries from " + peer_ + " locked out for " +
                                               std::to_string(verdict.wait.count()) + " s"
                                         : "web: a wrong PIN from " + peer_);
    Reply(http::status::forbidden, JsonError("wrong PIN"));
}

// Reads and drops what a refused peer still sends, in its place and within
// the linger's time, into a buffer that never grows.
void HttpSession::DropTheRest(std::size_t dropped) {
    // Has to come before prepare: after an overflow the buffer is full, and asking a full
    // flat_buffer for more room throws.
    buffer_.consume(buffer_.size());
    // Past the bound the session ends here, and its socket closes with it.
    if (dropped >= kMaxLingerBytes) return;
    // The deadline is not renewed here: the one set in Reply spans all these reads together, so a
    // slow trickle cannot stretch it.
    stream_.async_read_some(
        buffer_.prepare(kFirstReadBytes),
        [self = shared_from_this(), dropped](beast::error_code error, std::size_t read) {
            if (!error) self->DropTheRest(dropped + read);
        });
}

// For a wait of 8 s the header says Retry-After: 8 and the body ends in "wait_s":8. The body is
// built as an argument, before Reply empties retry_after_.
void HttpSession::TooManyTries(std::chrono::seconds wait) {
    retry_after_ = std::to_string(wait.count());
    Reply(http::status::too_many_requests,
          R"({"error":"too many tries","wait_s":)" + retry_after_ + "}");
}

void HttpSession::Reply(http::status status, std::string body, bool close, std::string_view type,
                        std::string_view allow) {
    // Shared because async_write only refers to the message: it must stay in place until the
    // handler, which holds a copy of the pointer, has run. The 11 stands for HTTP/1.1.
    auto response = std::make_shared<http::response<http::string_body>>(status, 11);
    response->set(http::field::server, "VA_ZERIDIVE");
    response->set(http::field::content_type, type);
    response->set(http::field::cache_control, "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    response->set("X-Frame-Options", "DENY");
    // The pages carry their script and style inline, hence the two exceptions; 'self' lets the
    // script reach this server. An image, font or script file added to a page would be blocked
    // until this names it.
    response->set("Content-Security-Policy",
                  "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                  "connect-src 'self'; frame-ancestors 'none'");
    if (!allow.empty()) response->set(http::field::allow, allow);
    // exchange empties the member, so the cookie goes with this answer and is not repeated on the
    // next one over the same connection.
    if (!cookie_.empty()) response->set(http::field::set_cookie, std::exchange(cookie_, {}));
    if (!retry_after_.empty()) {
        response->set(http::field::retry_after, std::exchange(retry_after_, {}));
    }
    // Both sides have to agree to stay. keep_alive_ is still false when the first request could
    // not be parsed, and close overrules it later on.
    response->keep_alive(keep_alive_ && !close);
    response->body() = std::move(body);
    // Sets the length from the body, so it must follow the line that fills it.
    response->prepare_payload();
    // A peer that does not read its answer is cut off like one that sends slowly.
    stream_.expires_after(server_.options.request_deadline);
    http::async_write(
        stream_, *response,
        [self = shared_from_this(), response, close](beast::error_code error, std::size_t) {
            if (error) return;
            // The next request is taken up only after this answer is written, which keeps answers
            // in the order of their requests.
            if (response->keep_alive()) {
                self->AwaitRequest();
                return;
            }
            beast::error_code ignored;
            // Shuts the sending side alone: the peer sees that the answer is complete, and the
            // other direction stays open for DropTheRest.
            self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            // close is passed for requests that could not be read to their end, so bytes may still
            // be coming. After any other answer the request was read whole, and the session simply
            // ends here.
            if (close && !self->peer_done_) {
                self->stream_.expires_after(kLingerTime);
                self->DropTheRest(0);
            }
        });
}

}  // namespace web
