// A browser-less client of the web panel for the tests: HTTP requests as
// raw text (so that bad and oversize ones can be sent too) with the answer
// read by Boost.Beast, and a WebSocket. Loopback only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

struct HttpAnswer {
    int status = 0;                              // 0: the connection ended with no answer
    std::map<std::string, std::string> headers;  // by lowercase name
    std::string body;
};

// One connection to 127.0.0.1:port from a loopback address (all of 127/8
// is loopback on Linux); kept open between requests.
class HttpConnection {
  public:
    explicit HttpConnection(std::uint16_t port, const std::string& from = "127.0.0.1");
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Sends the bytes as they are and reads one answer.
    HttpAnswer Exchange(const std::string& raw);
    // Sends the bytes as they are; false once the connection is closed.
    bool Send(const std::string& raw);
    HttpAnswer Read();
    // Closes this side and waits till the server has closed its own.
    void Finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether connections can come from 127.0.0.2 and the like (not on Windows).
bool LoopbackAliasesWork();
// The nth loopback address: 127.0.0.<n>.
std::string LoopbackAddress(int n);

// A request that never ends: its head, then filler again and again till
// bound bytes have gone (fewer if the server closes first), then the answer;
// it returns once the server has closed the connection.
HttpAnswer SendWithoutEnd(std::uint16_t port, const std::string& head, const std::string& filler,
                          std::size_t bound);

// "METHOD TARGET HTTP/1.1" with Host 127.0.0.1:port, the extra header lines
// (each ending in \r\n) and the body.
std::string RawRequest(const std::string& method, const std::string& target, std::uint16_t port,
                       const std::string& extra_headers = {}, const std::string& body = {});

class WebSocketClient {
  public:
    // Opens /ws with this Origin (none when empty) and cookie.
    WebSocketClient(std::uint16_t port, const std::string& origin, const std::string& cookie = {});
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // The handshake was taken.
    bool opened() const;
    void Send(const std::string& text);
    // The next message, or nothing once the server has closed.
    std::optional<std::string> Receive();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
