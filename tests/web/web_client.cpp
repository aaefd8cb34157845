#include "web_client.h"

#include <algorithm>
#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>

namespace testing_support {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

tcp::endpoint Loopback(std::uint16_t port) {
    return {asio::ip::address_v4::loopback(), port};
}

}  // namespace

struct HttpConnection::Impl {
    asio::io_context io;
    tcp::socket socket{io};
    // Bytes read past the end of one answer wait here for the next read, so the buffer must live
    // as long as the socket.
    beast::flat_buffer buffer;
};

HttpConnection::HttpConnection(std::uint16_t port, const std::string& from)
    : impl_(std::make_unique<Impl>()) {
    impl_->socket.open(tcp::v4());
    impl_->socket.bind({asio::ip::make_address_v4(from), 0});
    impl_->socket.connect(Loopback(port));
}

HttpConnection::~HttpConnection() = default;

HttpAnswer HttpConnection::Exchange(const std::string& raw) {
    Send(raw);
    return Read();
}

bool HttpConnection::Send(const std::string& raw) {
    beast::error_code error;
    asio::write(impl_->socket, asio::buffer(raw), error);
    return !error;
}

HttpAnswer HttpConnection::Read() {
    beast::error_code error;
    http::response<http::string_body> response;
    http::read(impl_->socket, impl_->buffer, response, error);
    HttpAnswer answer;
    if (error) return answer;
    answer.status = static_cast<int>(response.result_int());
    for (const auto& field : response) {
        std::string name(field.name_string());
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        answer.headers[name] = std::string(field.value());
    }
    answer.body = response.body();
    return answer;
}

std::string RawRequest(const std::string& method, const std::string& target, std::uint16_t port,
                       const std::string& extra_headers, const std::string& body) {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
           extra_headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

bool LoopbackAliasesWork() {
    asio::io_context io;
    tcp::socket socket(io);
    beast::error_code error;
    socket.open(tcp::v4(), error);
    if (!error) socket.bind({asio::ip::make_address_v4(LoopbackAddress(2)), 0}, error);
    return !error;
}

std::string LoopbackAddress(int n) {
    return "127.0.0." + std::to_string(n);
}

HttpAnswer SendWithoutEnd(std::uint16_t port, const std::string& head, const std::string& filler,
                          std::size_t bound) {
    HttpConnection connection(port);
    std::size_t sent = head.size();
    bool open = connection.Send(head);
    while (open && sent < bound) {
        open = connection.Send(filler);
        sent += filler.size();
    }
    HttpAnswer answer = connection.Read();
    connection.Finish();
    return answer;
}

void HttpConnection::Finish() {
    beast::error_code error;
    impl_->socket.shutdown(tcp::socket::shutdown_send, error);
    std::array<char, 1024> dropped{};
    while (!error) impl_->socket.read_some(asio::buffer(dropped), error);
}

struct WebSocketClient::Impl {
    asio::io_context io;
    websocket::stream<tcp::socket> socket{io};
    bool opened = false;
};

WebSocketClient::WebSocketClient(std::uint16_t port, const std::string& origin,
                                 const std::string& cookie)
    : impl_(std::make_unique<Impl>()) {
    impl_->socket.next_layer().connect(Loopback(port));
    // Must be set before the handshake, whose upgrade request it fills in. Capturing by reference
    // works because that handshake ends inside this constructor.
    impl_->socket.set_option(
        websocket::stream_base::decorator([&](websocket::request_type& request) {
            if (!origin.empty()) request.set(http::field::origin, origin);
            if (!cookie.empty()) request.set(http::field::cookie, cookie);
        }));
    beast::error_code error;
    impl_->socket.handshake("127.0.0.1:" + std::to_string(port), "/ws", error);
    impl_->opened = !error;
}

WebSocketClient::~WebSocketClient() = default;

bool WebSocketClient::opened() const {
    return impl_->opened;
}

void WebSocketClient::Send(const std::string& text) {
    beast::error_code error;
    impl_->socket.text(true);
    impl_->socket.write(asio::buffer(text), error);
}

std::optional<std::string> WebSocketClient::Receive() {
    beast::flat_buffer buffer;
    beast::error_code error;
    // Waits without a time limit for a whole message, however many frames it came in.
    impl_->socket.read(buffer, error);
    if (error) return std::nullopt;
    return beast::buffers_to_string(buffer.data());
}

}  // namespace testing_support
