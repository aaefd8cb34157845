// A page's WebSocket: the state pushed as it changes, taps taken at a
// bounded rate and handed to the session's thread, their answers sent back.
#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <memory>
#include <string>

#include "server_core.h"

namespace web {

class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
  public:
    // cookie: what let it in, looked at again as taps come (empty: no PIN).
    WebSocketSession(boost::asio::ip::tcp::socket socket, WebServer::Impl& server, HeldPlace place,
                     std::string peer, std::string cookie);

    void Run(boost::beast::http::request<boost::beast::http::string_body> request);
    void Send(std::string message);
    // A state not yet on its way gives way to this newer one.
    void SendState(std::string message);
    void Close();

  private:
    struct Outgoing {
        std::string text;
        bool state = false;
    };

    void Queue(Outgoing message);
    void Read();
    void OnRead(boost::beast::error_code error);
    void Take(const std::string& text);
    bool InBudget();
    void Write();

    boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
    WebServer::Impl& server_;
    HeldPlace place_;
    std::string peer_;
    std::string cookie_;
    // read_message_max refuses a larger message before this fills.
    boost::beast::flat_buffer buffer_{2 * kMaxWebSocketMessageBytes};
    std::deque<Outgoing> outbox_;  // the front is on its way
    GuardClock::time_point second_{};
    int in_second_ = 0;
    int dropped_ = 0;
};

}  // namespace web
