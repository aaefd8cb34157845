// The queue of waiting answers: bounded, the oldest dropped first.
#include "reply_queue.h"

#include <gtest/gtest.h>

namespace {

// Checks the waiting answers' queue with replies that carry just a due time and a label. Push
// returns the reply it had to drop, if any, and PopDue gives one reply per call.
sim::PendingReply Reply(std::uint64_t due_ms, std::string kind) {
    sim::PendingReply reply;
    reply.due_ms = due_ms;
    reply.kind = std::move(kind);
    return reply;
}

TEST(ReplyQueue, PastItsCapacityTheOldestMakesRoom) {
    sim::ReplyQueue queue(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(queue.Push(Reply(10 + i, "r" + std::to_string(i))).has_value());
    }
    // Due times 10, 11 and 12 fill the queue; the fourth push evicts 10, so 11 is next.
    const auto dropped = queue.Push(Reply(13, "r3"));
    ASSERT_TRUE(dropped.has_value());
    EXPECT_EQ(dropped->kind, "r0");
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.NextDue(), 11u);
}

TEST(ReplyQueue, GivesRepliesOnlyWhenDueInOrder) {
    sim::ReplyQueue queue;
    queue.Push(Reply(5, "first"));
    queue.Push(Reply(9, "second"));
    EXPECT_FALSE(queue.PopDue(4).has_value());
    // A reply is due at its exact time, and both wait at 9, so order decides.
    EXPECT_EQ(queue.PopDue(9)->kind, "first");
    EXPECT_EQ(queue.PopDue(9)->kind, "second");
    EXPECT_FALSE(queue.PopDue(100).has_value());
    EXPECT_FALSE(queue.NextDue().has_value());
}

}  // namespace
