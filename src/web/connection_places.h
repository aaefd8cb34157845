// The web server's places for connections: kMaxConnections in all and
// kMaxConnectionsPerAddress from any one address, so that one host on the
// LAN cannot take them all. When every place is taken, the connection idle
// longest that holds no PIN session gives its place to the newcomer. No
// Beast: a place knows its connection only by how to close it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace web {

class ConnectionPlaces {
  public:
    using Id = std::uint64_t;
    using Clock = std::chrono::steady_clock;

    ConnectionPlaces(std::size_t most, std::size_t most_per_address)
        : most_(most), most_per_address_(most_per_address) {}

    // A place for a connection from peer, or nothing when its address holds
    // its share already or every place holds a PIN session. To make room it
    // may close another connection (its close runs at once) and forget it.
    std::optional<Id> Admit(const std::string& peer, Clock::time_point now);
    // How to close the connection in this place; it changes hands when an
    // HTTP connection becomes a WebSocket.
    void SetClose(Id id, std::function<void()> close);
    // A request or message came in.
    void Touch(Id id, Clock::time_point now);
    // The connection showed the PIN or a session's cookie: it keeps its place.
    void HoldsSession(Id id);
    void Release(Id id);

    std::size_t open() const { return places_.size(); }
    // The address with the most places, and how many.
    std::pair<std::string, std::size_t> Busiest() const;

  private:
    struct Place {
        Id id = 0;
        std::string peer;
        Clock::time_point last_active;
        bool holds_session = false;
        std::function<void()> close;
    };
    Place* Find(Id id);
    std::size_t From(const std::string& peer) const;
    bool MakeRoom();

    std::size_t most_;
    std::size_t most_per_address_;
    std::vector<Place> places_;  // in the order they were given
    Id next_id_ = 0;
};

}  // namespace web
