/*
 * Turns each accepted socket into an HttpSession that owns its place, or closes it when no place
 * is free. One accept is pending at a time, and its handler starts the next.
 */
#include "web_listener.h"

#include "http_session.h"

namespace web {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

void Admit(WebServer::Impl& server, tcp::socket socket) {
    beast::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) return;  // gone already
    std::string peer = remote.address().to_string();
    const std::optional<ConnectionPlaces::Id> place = server.places.Admit(peer, GuardClock::now());
    // Nothing to give back here: HeldPlace, which releases a place, is made only after one was
    // granted.
    if (!place) {
        server.CountRefusedConnection();
        socket.close(error);
        return;
    }
    // A lamp's push goes out at once, not after the last one's ACK.
    socket.set_option(tcp::no_delay(true), error);
    std::make_shared<HttpSession>(std::move(socket), server, HeldPlace(server, *place),
                                  std::move(peer))
        ->Start();
}

}  // namespace

void AcceptConnections(WebServer::Impl& server) {
    server.acceptor.async_accept([&server](beast::error_code error, tcp::socket socket) {
        // Closing the acceptor ends the loop here; after other errors it goes on accepting.
        if (error == asio::error::operation_aborted) return;
        if (!error) Admit(server, std::move(socket));
        AcceptConnections(server);
    });
}

}  // namespace web
