/*
 * Keeps callbacks in a list that CueListeners owns through a shared_ptr, while each Handle holds a
 * weak_ptr and an id. Add appends an entry and returns its handle, the Tell methods walk the list,
 * and a handle's end takes its entry out. Nothing here locks, so adding, telling and removing
 * belong on one thread.
 */
#include "cue_listeners.h"

#include <algorithm>
#include <utility>

namespace bridge {

struct CueListeners::Shared {
    struct Entry {
        std::uint64_t id;
        Changed changed;
        Told told;
    };
    std::vector<Entry> entries;
    std::uint64_t next_id = 0;

    // The listener's own copy: a call may remove it, and its function with it.
    template <typename Call>
    void EachStillThere(const Call& call) const {
        // Ids, not iterators, are kept across the calls, as a call may add or remove entries and
        // shift the vector. With ids 1, 2 and 3, if 1's call removes 2, only 3 follows; one added
        // meanwhile waits for the next telling.
        std::vector<std::uint64_t> ids;
        for (const Entry& entry : entries) ids.push_back(entry.id);
        for (const std::uint64_t id : ids) {
            const auto found = std::find_if(entries.begin(), entries.end(),
                                            [id](const Entry& entry) { return entry.id == id; });
            if (found != entries.end()) call(Entry(*found));
        }
    }
};

CueListeners::Handle::Handle(std::weak_ptr<Shared> shared, std::uint64_t id)
    : shared_(std::move(shared)), id_(id) {}

CueListeners::Handle::~Handle() {
    Remove();
}

CueListeners::Handle::Handle(Handle&& other) noexcept
    : shared_(std::exchange(other.shared_, {})), id_(other.id_) {}

CueListeners::Handle& CueListeners::Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        Remove();
        shared_ = std::exchange(other.shared_, {});
        id_ = other.id_;
    }
    return *this;
}

void CueListeners::Handle::Remove() {
    // Emptying shared_ first makes a second Remove do nothing. lock() gives null once the
    // CueListeners is gone, and its entries went with it.
    const std::shared_ptr<Shared> shared = std::exchange(shared_, {}).lock();
    if (!shared) return;
    std::erase_if(shared->entries, [this](const Shared::Entry& entry) { return entry.id == id_; });
}

CueListeners::CueListeners() : shared_(std::make_shared<Shared>()) {}

CueListeners::Handle CueListeners::Add(Changed changed, Told told) {
    const std::uint64_t id = ++shared_->next_id;
    shared_->entries.push_back({id, std::move(changed), std::move(told)});
    return Handle(shared_, id);
}

void CueListeners::TellChanged() const {
    shared_->EachStillThere([](const Shared::Entry& entry) {
        if (entry.changed) entry.changed();
    });
}

void CueListeners::TellTold(const std::string& line) const {
    shared_->EachStillThere([&line](const Shared::Entry& entry) {
        if (entry.told) entry.told(line);
    });
}

}  // namespace bridge
