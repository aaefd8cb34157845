// The answers waiting to be sent, in due order. A flood of requests must not
// grow it without end: past its capacity the oldest waiting answer is
// dropped, so memory stays bounded and the newest requests are still answered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "net/system.h"

namespace sim {

struct PendingReply {
    std::uint64_t due_ms = 0;
    std::string device;
    std::string kind;
    std::uint32_t from = 0;
    net::Endpoint to;
    std::vector<std::uint8_t> bytes;
};

inline constexpr std::size_t kMaxPendingReplies = 1024;

class ReplyQueue {
  public:
    explicit ReplyQueue(std::size_t capacity = kMaxPendingReplies) : capacity_(capacity) {}

    // Adds a reply due no earlier than those already waiting (the delay is the
    // same for all); returns the oldest one when it had to make room.
    std::optional<PendingReply> Push(PendingReply reply);
    // The first reply due at or before now_ms, taken off the queue.
    std::optional<PendingReply> PopDue(std::uint64_t now_ms);
    std::optional<std::uint64_t> NextDue() const;
    std::size_t size() const { return replies_.size(); }

  private:
    std::size_t capacity_;
    std::deque<PendingReply> replies_;
};

}  // namespace sim
