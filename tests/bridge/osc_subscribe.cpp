// vaz_osc_subscribe LISTEN_PORT A.B.C.D:PORT SECONDS: a liblo client for the
// lab tests. Sends /vaz/subscribe to the bridge from its own port, returns
// the token of the bridge's /vaz/confirm from there, renews every 30 s, and
// prints every other message received there ("/vaz/pgm i 3") until time is
// up.
#include <lo/lo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bridge/bridge_options.h"
#include "bridge/shown_text.h"

namespace {

// Renewed well within the bridge's 60 s.
constexpr auto kRenewEvery = std::chrono::seconds(30);

struct Client {
    lo_server server;
    lo_address bridge;
};

void Send(const Client& client, const char* path, const char* token) {
    lo_message message = lo_message_new();
    if (token != nullptr) lo_message_add_string(message, token);
    lo_send_message_from(client.bridge, client.server, path, message);
    lo_message_free(message);
}

// The round trip that makes this port a subscriber: the token goes back as
// it came.
int ReturnToken(const char*, const char*, lo_arg** argv, int, lo_message, void* user_data) {
    Send(*static_cast<const Client*>(user_data), "/vaz/confirm", &argv[0]->s);
    std::fprintf(stderr, "vaz_osc_subscribe: token returned\n");
    return 0;
}

int PrintMessage(const char* path, const char* types, lo_arg** argv, int argc, lo_message, void*) {
    std::string line = bridge::ShownText(path) + " " + bridge::ShownText(types);
    for (int i = 0; i < argc; ++i) {
        // Read as bytes: liblo aligns arguments to 4 bytes, lo_arg needs 8.
        const auto* bytes = reinterpret_cast<const char*>(argv[i]);
        if (types[i] == LO_INT32) {
            std::int32_t value = 0;
            std::memcpy(&value, bytes, sizeof value);
            line += " " + std::to_string(value);
        } else if (types[i] == LO_STRING) {
            line += " " + bridge::ShownText(bytes);
        } else {
            line += " ?";
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto bridge_at = argc == 4 ? bridge::ParseTarget(argv[2]) : std::nullopt;
    if (!bridge_at) {
        std::fprintf(stderr, "usage: vaz_osc_subscribe LISTEN_PORT A.B.C.D:PORT SECONDS\n");
        return 2;
    }
    lo_server server = lo_server_new(argv[1], nullptr);
    if (server == nullptr) {
        std::fprintf(stderr, "vaz_osc_subscribe: cannot listen on port %s\n", argv[1]);
        return 1;
    }
    const std::string host = bridge::FormatEndpoint(*bridge_at);
    const std::string ip = host.substr(0, host.find(':'));
    const std::string port = std::to_string(bridge_at->port);
    Client client{server, lo_address_new(ip.c_str(), port.c_str())};
    lo_server_add_method(server, "/vaz/confirm", "s", ReturnToken, &client);
    lo_server_add_method(server, nullptr, nullptr, PrintMessage, nullptr);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(std::stoi(argv[3]));
    auto next_subscribe = start;
    while (std::chrono::steady_clock::now() < end) {
        if (std::chrono::steady_clock::now() >= next_subscribe) {
            Send(client, "/vaz/subscribe", nullptr);
            next_subscribe += kRenewEvery;
        }
        lo_server_recv_noblock(server, 100);
    }
    lo_address_free(client.bridge);
    lo_server_free(server);
    return 0;
}
