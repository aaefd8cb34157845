// The queue's rules without a clock or a network: order, coalescing, the
// bound, staleness and the moments each kind of exchange waits for.
#include "session/exchange_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/command_catalogue.h"

namespace {

using devlink::OperatorRequest;
using session::Calm;
using session::ExchangeQueue;

// The optional keeps "no argument" apart from an argument of 0: RATE with 0 drains as "177 0",
// while a CUT drains as "131".
OperatorRequest Req(std::uint8_t code, std::optional<std::uint8_t> argument = std::nullopt) {
    return {code, argument};
}

// What Take gives, as text, until it gives nothing.
std::vector<std::string> Drain(ExchangeQueue& queue, Calm calm = Calm::kQuiet,
                               std::uint32_t now_ms = 0) {
    // Every Take sees the same moment and the same clock. An empty result therefore means that
    // nothing may go under that calm, not that the queue is empty.
    std::vector<std::string> taken;
    for (;;) {
        const session::Exchange next = queue.Take(calm, now_ms);
        if (const auto* asked = std::get_if<session::Asked>(&next)) {
            const OperatorRequest& request = asked->request;
            taken.push_back(std::to_string(request.code) +
                            (request.argument ? " " + std::to_string(*request.argument) : ""));
        } else if (std::holds_alternative<session::ReadAsked>(next)) {
            taken.push_back("read");
        } else {
            return taken;
        }
    }
}

TEST(ExchangeQueue, RequestsGoInArrivalOrderAndTheReadLast) {
    ExchangeQueue queue;
    queue.AskRead();
    queue.Add(Req(devlink::CMD_PGM, 3), 0);
    queue.Add(Req(devlink::CMD_CUT), 0);
    queue.AskRead();  // the same read
    // The read was asked for first, yet it goes last, because two requests are too few to reach
    // the limit after which a read goes ahead of them.
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"128 3", "131", "read"}));
    EXPECT_TRUE(queue.empty());
}

// A flood of show-control commands must not starve the state read that
// keeps feedback and tally true: it goes after kRequestsBeforeRead of them.
TEST(ExchangeQueue, AReadAskedWaitsBehindABoundedNumberOfRequests) {
    ExchangeQueue queue;
    queue.AskRead();
    for (int i = 0; i < 20; ++i) queue.Add(Req(devlink::CMD_CUT), 0);
    // The parentheses matter: they make kRequestsBeforeRead copies of "131". After the read come
    // the remaining ones of the 20 CUTs, so nothing is lost by letting it through.
    std::vector<std::string> expected(session::kRequestsBeforeRead, "131");
    expected.push_back("read");
    expected.insert(expected.end(), 20 - session::kRequestsBeforeRead, "131");
    EXPECT_EQ(Drain(queue), expected);
    // While busy or during an AUTO, the read still waits its moment.
    queue.AskRead();
    for (int i = 0; i < 10; ++i) queue.Add(Req(devlink::CMD_CUT), 0);
    EXPECT_EQ(Drain(queue, Calm::kCommandsOnly).size(), 10u);
    EXPECT_EQ(Drain(queue), std::vector<std::string>{"read"});
}

TEST(ExchangeQueue, ALaterRequestOfTheSameSettingTakesTheWaitingOnesPlace) {
    struct Case {
        const char* name;
        std::vector<OperatorRequest> added;
        std::vector<std::string> taken;
    };
    // A waiting request may be replaced by a later one of the same setting, but never across a
    // toggle. If PGM 3 replaced PGM 1 ahead of the CUT, the CUT would act on the wrong source.
    // Other settings in between do no harm: VOL1 30 takes the place of VOL1 10 although VOL2 waits
    // between them.
    const std::vector<Case> cases = {
        {"rate 1 a thousand times is one RATE 1",
         std::vector<OperatorRequest>(1000, Req(devlink::CMD_RATE, 0)),
         {"177 0"}},
        {"the last value wins, in the first one's place",
         {Req(devlink::CMD_PGM, 1), Req(devlink::CMD_PVW, 2), Req(devlink::CMD_PGM, 3)},
         {"128 3", "129 2"}},
        {"MIX, FADE and WIPE are one setting",
         {Req(devlink::CMD_TRANS_MIX), Req(devlink::CMD_TRANS_WIPE, 0x25),
          Req(devlink::CMD_TRANS_FADE)},
         {"142"}},
        {"a toggle between keeps both: the CUT takes the first PGM",
         {Req(devlink::CMD_PGM, 1), Req(devlink::CMD_CUT), Req(devlink::CMD_PGM, 3)},
         {"128 1", "131", "128 3"}},
        {"toggles are never merged",
         {Req(devlink::CMD_CUT), Req(devlink::CMD_CUT), Req(devlink::CMD_FTB)},
         {"131", "131", "133"}},
        {"each volume is its own setting",
         {Req(devlink::CMD_AUDIO_VOL1, 10), Req(devlink::CMD_AUDIO_VOL2, 20),
          Req(devlink::CMD_AUDIO_VOL1, 30)},
         {"206 30", "207 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeQueue queue;
        for (const OperatorRequest& request : c.added) queue.Add(request, 0);
        EXPECT_EQ(Drain(queue), c.taken);
        // A replaced request is not a dropped one, so even the thousand RATE requests leave the
        // count at zero.
        EXPECT_EQ(queue.TakeDropped().total(), 0u);
    }
}

TEST(ExchangeQueue, HoldsAShortQueueAndCountsWhatItDrops) {
    ExchangeQueue queue;
    // CUT is a toggle and never merges, so each one needs its own place: the first 32 fit and the
    // other 68 are refused.
    for (int i = 0; i < 100; ++i) {
        const auto added = queue.Add(Req(devlink::CMD_CUT), 0);
        EXPECT_EQ(added, i < 32 ? ExchangeQueue::Added::kQueued : ExchangeQueue::Added::kDropped);
    }
    EXPECT_EQ(queue.waiting_requests(), session::kMaxWaitingRequests);
    // Taking the count also clears it, which is why the second call gives 0.
    EXPECT_EQ(queue.TakeDropped().full, 68u);
    EXPECT_EQ(queue.TakeDropped().full, 0u) << "counted once";
    // A setting still merges into a full queue without dropping anything.
    queue.Add(Req(devlink::CMD_RATE, 1), 0);
    EXPECT_EQ(queue.Add(Req(devlink::CMD_RATE, 2), 0), ExchangeQueue::Added::kDropped);
}

TEST(ExchangeQueue, NothingRunsWhileBusyAndReadsWaitForQuiet) {
    ExchangeQueue queue;
    queue.Add(Req(devlink::CMD_PGM, 2), 0);
    queue.AskRead();
    // A busy moment only holds things back. Both the request and the read are still there for the
    // calls that follow.
    EXPECT_TRUE(Drain(queue, Calm::kBusy).empty());
    EXPECT_EQ(Drain(queue, Calm::kCommandsOnly), std::vector<std::string>{"128 2"})
        << "an AUTO or a held slider lets requests go, not the read";
    EXPECT_TRUE(queue.read_asked());
    EXPECT_EQ(Drain(queue, Calm::kQuiet), std::vector<std::string>{"read"});
}

TEST(ExchangeQueue, ARequestThatWaitedOverASecondIsDroppedNotSentLate) {
    ExchangeQueue queue;
    // The start lies 256 ms before the 32-bit tick wraps, so start + 600 is 344 and start + 1001
    // is 745. Ages come out right only as unsigned differences: 745 - 0xFFFFFF00 is 1001, whereas
    // comparing the tick values directly would put the later one first.
    const std::uint32_t start = 0xFFFFFF00;  // across the tick's wrap
    queue.Add(Req(devlink::CMD_PGM, 1), start);
    queue.Add(Req(devlink::CMD_CUT), start + 600);
    EXPECT_TRUE(Drain(queue, Calm::kBusy, start + 900).empty());
    // By now the PGM has waited 1001 ms and is dropped, while the CUT has waited 401 ms and still
    // goes. At 900 ms neither was too old.
    EXPECT_EQ(Drain(queue, Calm::kQuiet, start + 1001), std::vector<std::string>{"131"});
    EXPECT_EQ(queue.TakeDropped().stale, 1u);
}

}  // namespace

// Who asked travels with the request, and a request that replaces a waiting
// one of the same setting is the later asker's.
TEST(ExchangeQueue, ARequestKeepsItsAskerAndAReplacementTakesTheLaterOne) {
    ExchangeQueue queue;
    queue.Add(Req(devlink::CMD_PGM, 1), 0, "osc");
    queue.Add(Req(devlink::CMD_CUT), 0, "web");
    queue.Add(Req(devlink::CMD_PVW, 2), 0, "osc");
    // This replaces the PVW waiting behind the CUT, so four additions leave three askers, and the
    // first "osc" stays with its PGM.
    queue.Add(Req(devlink::CMD_PVW, 3), 0, "cue:Welcome/1");
    std::vector<std::string> askers;
    for (;;) {
        const session::Exchange next = queue.Take(Calm::kQuiet, 0);
        const auto* asked = std::get_if<session::Asked>(&next);
        // No read was asked for in this test, so anything other than a request means that the
        // queue is empty.
        if (asked == nullptr) break;
        askers.push_back(asked->asker);
    }
    EXPECT_EQ(askers, (std::vector<std::string>{"osc", "web", "cue:Welcome/1"}));
}
