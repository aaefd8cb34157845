// Fuzz target: the web server's request handling, whatever anyone on the LAN
// sends to its port. The real server on loopback is fed by a client: the
// first byte chooses a server with or without the PIN, and whether the rest
// goes as an HTTP request or as WebSocket frames after this panel's own
// page's handshake. Besides not crashing (and, under the sanitizers, no
// leak, no unbounded memory): every connection ends once its peer has, the
// commands it hands over are answered, and every log line, escaped as the
// bridge logs it, is free of control characters.
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "link/terminal_text.h"
#include "offered_commands.h"
#include "web/web_server.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A bound for a connection the server leaves open after its peer has
// closed its side: a fault, not a measure of speed.
constexpr std::chrono::seconds kEndBound{20};

web::WebServer& Server(bool with_pin) {
    const auto start = [](web::PinCheck pin) {
        web::WebOptions options;
        options.bind_ip = 0x7F000001;
        options.pin = std::move(pin);
        options.request_deadline = std::chrono::milliseconds(200);
        options.offers_command = testing_support::OperatorCommandOrSync;
        auto server = std::make_unique<web::WebServer>(std::move(options));
        if (server->Start()) std::abort();
        return server;
    };
    static const auto without = start({});
    static const auto with = start(web::SamePin("4711"));
    return with_pin ? *with : *without;
}

// The server's lines carry what came as it came; the bridge escapes them.
void CheckLine(std::string_view raw) {
    const std::string line = devlink::TerminalSafe(devlink::Utf8FromLatin1(raw));
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x20 || byte == 0x7F) std::abort();
        if (byte == 0xC2 && i + 1 < line.size() &&
            static_cast<unsigned char>(line[i + 1]) <= 0x9F) {
            std::abort();
        }
    }
}

std::string Handshake(std::uint16_t port) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    return "GET /ws HTTP/1.1\r\nHost: " + host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://" +
           host + "\r\n\r\n";
}

void AnswerWaiting(web::WebServer& server) {
    for (const web::WebCall& call : server.TakeCalls()) {
        server.Answer(call.id, web::WebAnswer{202, R"({"request":"CUT"})"});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool websocket = (data[0] & 1) != 0;
    web::WebServer& server = Server((data[0] & 2) != 0);
    const std::string sent = (websocket ? Handshake(server.port()) : std::string()) +
                             std::string(reinterpret_cast<const char*>(data + 1), size - 1);

    asio::io_context io;
    tcp::socket socket(io);
    boost::system::error_code error;
    socket.connect({asio::ip::address_v4::loopback(), server.port()}, error);
    if (!error) asio::write(socket, asio::buffer(sent), error);
    socket.shutdown(tcp::socket::shutdown_send, error);
    socket.non_blocking(true, error);
    // Reads what comes, answering the commands handed over meanwhile, till
    // the server closes.
    const auto give_up = std::chrono::steady_clock::now() + kEndBound;
    std::array<char, 4096> received{};
    for (;;) {
        AnswerWaiting(server);
        socket.read_some(asio::buffer(received), error);
        if (error == asio::error::would_block) {
            if (std::chrono::steady_clock::now() > give_up) std::abort();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (error) break;
    }
    AnswerWaiting(server);
    for (const std::string& line : server.TakeLogLines()) CheckLine(line);
    server.TakeRefusals();
    return 0;
}
