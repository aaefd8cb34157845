/*
 * Holds waiting answers first in, first out: Push adds at the back without sorting and relies on
 * its caller for due order, which is why PopDue and NextDue need look only at the front entry.
 */
#include "reply_queue.h"

namespace sim {

std::optional<PendingReply> ReplyQueue::Push(PendingReply reply) {
    std::optional<PendingReply> dropped;
    if (replies_.size() >= capacity_) {
        dropped = std::move(replies_.front());
        replies_.pop_front();
    }
    replies_.push_back(std::move(reply));
    return dropped;
}

std::optional<PendingReply> ReplyQueue::PopDue(std::uint64_t now_ms) {
    if (replies_.empty() || replies_.front().due_ms > now_ms) return std::nullopt;
    PendingReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

std::optional<std::uint64_t> ReplyQueue::NextDue() const {
    if (replies_.empty()) return std::nullopt;
    return replies_.front().due_ms;
}

}  // namespace sim
