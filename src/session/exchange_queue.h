// The exchanges that wait for their moment: the show-control bridge's
// requests in a short queue, and at most one state read. The operator's own
// requests never wait here: they go at once, and everything here gives way to
// them. Plain data and rules, no clock and no sockets of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>

#include "link/operator_commands.h"

namespace session {

// Requests waiting at most; the rest are dropped and counted.
inline constexpr std::size_t kMaxWaitingRequests = 32;
// A read asked waits behind at most this many show-control requests, so a
// flood of them cannot keep feedback and tally from the switcher's state.
inline constexpr int kRequestsBeforeRead = 8;
// A request that waited longer (behind a box, a menu or a long exchange)
// is dropped: sent that late it would surprise whoever sent it.
inline constexpr std::uint32_t kStaleAfterMs = 1000;

// What the moment allows, as the program's windows tell it.
enum class Calm : std::uint8_t {
    kBusy,          // an exchange runs, operator input waits, a box or menu is open
    kCommandsOnly,  // an AUTO runs or a slider is held: a read would fight them
    kQuiet,         // anything may run
};

struct ReadAsked {};
// A request from show control, carried out as the operator's key would be,
// and who asked for it ("osc", "web", "cue:Welcome/2").
struct Asked {
    devlink::OperatorRequest request;
    std::string asker;
};
// A repair is sent as it is.
struct Repair {
    devlink::OperatorRequest request;
};
using Exchange = std::variant<std::monostate, Asked, ReadAsked, Repair>;

class ExchangeQueue {
  public:
    enum class Added {
        kQueued,    // waits at the end
        kReplaced,  // took the place of a waiting request of the same setting
        kDropped,   // the queue is full
    };
    // A request that replaces a waiting one takes its asker's place too.
    Added Add(const devlink::OperatorRequest& request, std::uint32_t now_ms,
              std::string asker = {});
    // A request sent again to mend a take: it goes before show control's,
    // and the same request waiting is not queued twice.
    // False when it was waiting already.
    bool AddRepair(const devlink::OperatorRequest& request);
    // A second ask while one waits is the same read.
    void AskRead() { read_asked_ = true; }

    // The next exchange the moment allows (repairs, then requests, then the
    // read, unless the read has waited behind kRequestsBeforeRead of them),
    // or nothing. Requests that waited too long are dropped on the way.
    Exchange Take(Calm calm, std::uint32_t now_ms);

    bool empty() const { return repairs_.empty() && requests_.empty() && !read_asked_; }
    std::size_t waiting_requests() const { return requests_.size(); }
    bool read_asked() const { return read_asked_; }

    // Requests dropped since the last call, by reason.
    struct Dropped {
        std::size_t full = 0;
        std::size_t stale = 0;
        std::size_t total() const { return full + stale; }
    };
    Dropped TakeDropped();

  private:
    struct Waiting {
        devlink::OperatorRequest request;
        std::uint32_t since_ms = 0;
        std::string asker;
    };
    void DropStale(std::uint32_t now_ms);

    std::deque<devlink::OperatorRequest> repairs_;
    std::deque<Waiting> requests_;
    bool read_asked_ = false;
    // Requests taken while the read asked waited.
    int passed_read_ = 0;
    Dropped dropped_;
};

}  // namespace session
