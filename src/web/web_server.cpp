// The server's public face: start, stop and what the session's thread
// hands over and takes. The roles live beside it: web_listener (places),
// http_session, websocket_session, pin_guard.
#include "web_server.h"

#include <boost/asio/post.hpp>
#include <iterator>

#include "same_secret.h"
#include "server_core.h"
#include "web_listener.h"
#include "websocket_session.h"

namespace web {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

PinCheck SamePin(std::string pin) {
    // The closure owns its copy of the PIN, so the check stays valid after the caller's string is
    // gone.
    return [pin = std::move(pin)](std::string_view given) { return SameSecret(given, pin); };
}

WebServer::WebServer(WebOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

WebServer::~WebServer() {
    Stop();
}

void WebServer::Stop() {
    // Not started, or stopped before: nothing to join. This lets the destructor call Stop again
    // after an explicit one.
    if (!impl_->thread.joinable()) return;
    // The acceptor belongs to the I/O thread, so it is closed there. stop() makes run() return
    // even with connections still open, and the join then ensures that no handler uses this any
    // longer. Not to be called from the I/O thread, which cannot join itself.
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
    // Each step runs only if those before it succeeded, so the message returned is that of the
    // first failure, and no thread has been started by then.
    impl_->acceptor.open(endpoint.protocol(), error);
    if (!error) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) impl_->acceptor.bind(endpoint, error);
    if (!error) impl_->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (!error) impl_->OpenWake(error);
    if (error) return error.message();
    // Asked of the socket, not copied from the options: with port 0 the system picks one.
    impl_->port = impl_->acceptor.local_endpoint(error).port();
    // The first accept must be pending before the thread starts, since run() returns at once when
    // it has no work.
    AcceptConnections(*impl_);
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
    // A call that slips in between the emptying and this lock is taken now; if it sent a wake,
    // that wake later finds an empty queue, which does no harm. Emptying last could instead
    // swallow the wake of a call not yet taken.
    const std::scoped_lock lock(impl_->mutex);
    impl_->wake_sent = false;
    std::vector<WebCall> taken(std::make_move_iterator(impl_->calls.begin()),
                               std::make_move_iterator(impl_->calls.end()));
    impl_->calls.clear();
    return taken;
}

void WebServer::Answer(std::uint64_t id, WebAnswer answer) {
    asio::post(impl_->io, [this, id, answer = std::move(answer)] {
        // waiting is used on the I/O thread, hence the post. An unknown id, or a second answer to
        // the same one, is dropped.
        const auto found = impl_->waiting.find(id);
        if (found == impl_->waiting.end()) return;
        // Moved out and erased before it is called, so a reply that makes a new Call can change
        // waiting without harm.
        const auto reply = std::move(found->second);
        impl_->waiting.erase(found);
        reply(answer);
    });
}

void WebServer::PublishState(std::string record_json, std::string page_message) {
    asio::post(impl_->io,
               [this, record_json = std::move(record_json), json = std::move(page_message)] {
                   // Both are kept even when no page is open; the open ones are sent the message
                   // at once.
                   impl_->record_json = record_json;
                   impl_->page_message = json;
                   for (const auto& page : impl_->OpenPages()) page->SendState(json);
               });
}

void WebServer::PublishCue(std::string cue_json) {
    // Only stored: unlike a state, a cue is not pushed to the open pages.
    asio::post(impl_->io, [this, json = std::move(cue_json)] { impl_->cue_json = json; });
}

WebRefusals WebServer::TakeRefusals() {
    const std::scoped_lock lock(impl_->mutex);
    // Leaves fresh counts behind, so each take reports what was refused since the last one.
    return std::exchange(impl_->refusals, {});
}

std::vector<std::string> WebServer::TakeLogLines() {
    const std::scoped_lock lock(impl_->mutex);
    return std::exchange(impl_->log_lines, {});
}

void WebServer::SetPin(PinCheck pin) {
    // The guard has no lock of its own, so the change is made on the I/O thread. mutable lets the
    // captured check be moved on.
    asio::post(impl_->io, [this, pin = std::move(pin)]() mutable {
        impl_->guard.SetPin(std::move(pin));
        // A page let in by a session that has ended must log in again.
        for (const auto& page : impl_->OpenPages()) page->Close();
    });
}

void WebServer::RunOnIoThread(std::function<void()> task) {
    // post never runs the task inside this call, even when made on the I/O thread itself.
    asio::post(impl_->io, std::move(task));
}

}  // namespace web
