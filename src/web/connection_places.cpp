/*
 * Keeps a bounded list of connections, capped per peer and in total. Admit hands out an id that
 * the other calls use to name the place; when the list is full, it evicts the longest idle place
 * that holds no session. Calls with an id no longer listed do nothing, so an evicted connection
 * may still call Release.
 */
#include "connection_places.h"

#include <algorithm>
#include <utility>

namespace web {

std::optional<ConnectionPlaces::Id> ConnectionPlaces::Admit(const std::string& peer,
                                                            Clock::time_point now) {
    // Checked before MakeRoom, so a peer at its own cap cannot cost another connection its place.
    if (From(peer) >= most_per_address_) return std::nullopt;
    if (places_.size() >= most_ && !MakeRoom()) return std::nullopt;
    places_.push_back({++next_id_, peer, now, false, {}});
    return next_id_;
}

void ConnectionPlaces::SetClose(Id id, std::function<void()> close) {
    if (Place* place = Find(id)) place->close = std::move(close);
}

void ConnectionPlaces::Touch(Id id, Clock::time_point now) {
    if (Place* place = Find(id)) place->last_active = now;
}

void ConnectionPlaces::HoldsSession(Id id) {
    if (Place* place = Find(id)) place->holds_session = true;
}

void ConnectionPlaces::Release(Id id) {
    std::erase_if(places_, [id](const Place& place) { return place.id == id; });
}

std::pair<std::string, std::size_t> ConnectionPlaces::Busiest() const {
    std::pair<std::string, std::size_t> busiest;
    for (const Place& place : places_) {
        const std::size_t from = From(place.peer);
        // A tie keeps the peer listed first: places of A, B, B give B with 2, but A, B gives A
        // with 1. No places give an empty name and 0.
        if (from > busiest.second) busiest = {place.peer, from};
    }
    return busiest;
}

ConnectionPlaces::Place* ConnectionPlaces::Find(Id id) {
    const auto found =
        std::find_if(places_.begin(), places_.end(), [id](const Place& p) { return p.id == id; });
    return found == places_.end() ? nullptr : &*found;
}

std::size_t ConnectionPlaces::From(const std::string& peer) const {
    return static_cast<std::size_t>(std::count_if(
        places_.begin(), places_.end(), [&peer](const Place& p) { return p.peer == peer; }));
}

bool ConnectionPlaces::MakeRoom() {
    auto idlest = places_.end();
    for (auto it = places_.begin(); it != places_.end(); ++it) {
        if (it->holds_session) continue;
        // With last_active at 5, 3 and 3, the second place goes; if it holds a session, the third
        // does.
        if (idlest == places_.end() || it->last_active < idlest->last_active) idlest = it;
    }
    if (idlest == places_.end()) return false;
    // Forgotten before it is closed: its connection gives back a place it
    // no longer holds, and the newcomer is not kept waiting for that.
    const std::function<void()> close = std::move(idlest->close);
    places_.erase(idlest);
    // Empty when the place is evicted before SetClose was called.
    if (close) close();
    return true;
}

}  // namespace web
