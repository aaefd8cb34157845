// One HTTP connection: requests read within their bounds and deadline,
// routed, let in by the PIN's session, and answered; a WebSocket handshake
// hands the connection and its place to a WebSocketSession.
#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server_core.h"

namespace web {

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(boost::asio::ip::tcp::socket socket, WebServer::Impl& server, HeldPlace place,
                std::string peer);

    void Start();
    void Close();

  private:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    void AwaitRequest();
    void Read();
    void OnRead(boost::beast::error_code error);
    void Handle(Request request);
    // Whether the request may go on; when not, it has been answered.
    bool LetIn(const Request& request);
    void Command(std::vector<std::string> words);
    void Login(std::string_view pin);
    void TooManyTries(std::chrono::seconds wait);
    void DropTheRest(std::size_t dropped);
    void Reply(boost::beast::http::status status, std::string body, bool close = false,
               std::string_view type = "application/json", std::string_view allow = {});

    boost::beast::tcp_stream stream_;
    WebServer::Impl& server_;
    HeldPlace place_;
    std::string peer_;
    boost::beast::flat_buffer buffer_{kMaxRequestBufferBytes};
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    // The parser holds it by reference.
    std::function<void(std::uint64_t, std::string_view, boost::beast::error_code&)> chunk_header_;
    bool keep_alive_ = false;
    bool peer_done_ = false;   // it has closed its side
    std::string cookie_;       // to set with the answer
    std::string retry_after_;  // to set with the answer
};

}  // namespace web
