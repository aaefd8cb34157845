// The operating system as vaz-ctl lends it to the link, noting every socket
// step that fails. The link carries on after a failed bind or send and ends
// its wait at the deadline; this lets vaz-ctl report the failure itself
// instead of an empty search or a silent switcher.
#pragma once

#include <string>

#include "net/forwarding_system.h"

namespace cli {

class WatchedSystem final : public net::ForwardingSystem {
  public:
    explicit WatchedSystem(net::System& system) : net::ForwardingSystem(system) {}

    // The first socket step that failed ("cannot bind UDP port 7000: ..."),
    // empty while none has.
    const std::string& failure() const { return failure_; }
    // The first failure is a port another program holds: it says all there
    // is to say, whatever step it came in.
    bool port_taken() const { return port_taken_; }

    bool Startup() override;
    net::SocketHandle OpenUdp() override;
    bool EnableBroadcast(net::SocketHandle socket) override;
    bool BindAnyAddress(net::SocketHandle socket, std::uint16_t port) override;
    bool SetNonBlocking(net::SocketHandle socket) override;
    int SendTo(net::SocketHandle socket, std::span<const std::uint8_t> bytes,
               net::Endpoint to) override;

  private:
    // Notes what failed, with the system's reason when it gave one.
    void Note(const std::string& what);

    std::string failure_;
    bool port_taken_ = false;
};

}  // namespace cli
