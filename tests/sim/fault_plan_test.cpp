// The datagrams one answer becomes under each fault.
#include "fault_plan.h"

#include <gtest/gtest.h>

#include "link/command_catalogue.h"
#include "link/frame.h"

namespace {

using sim::ReplyKind;

// Checks how sim::FaultPlan turns one encoded answer into a list of datagrams, and how it draws
// losses and overrides the status. Compose gets the kind of answer, the request's code, the
// identity and the answer's bytes; the tests then look at the order, labels, sender and content of
// what comes out. The plan's random draws start from a seed in Faults, so a fresh plan with the
// same faults repeats them.
constexpr sim::Identity kIdentity{};
constexpr std::uint32_t kOtherHost = 0x0A4D00FA;  // 10.77.0.250

std::vector<std::uint8_t> AnswerBytes() {
    return sim::EncodeAcknowledgement(kIdentity, devlink::CMD_PIP_SIZE, 0, 1, false);
}

std::vector<std::string> Kinds(const std::vector<sim::Outgoing>& out) {
    std::vector<std::string> kinds;
    for (const sim::Outgoing& o : out) kinds.push_back(o.kind);
    return kinds;
}

TEST(FaultPlan, ComposesFaultDatagramsBeforeTheAnswer) {
    struct Case {
        const char* name;
        sim::Faults faults;
        ReplyKind kind;
        std::vector<std::string> kinds;
    };
    sim::Faults silent;
    silent.silent = true;
    sim::Faults all;
    all.wrong_code_first = true;
    all.other_address = kOtherHost;
    all.junk = 2;
    sim::Faults silent_flood = all;
    silent_flood.silent = true;
    // The order is fixed: wrong code, other address, junk, then the answer. With no answer to
    // give, the faults add nothing either. Silence removes the answer alone and leaves the fault
    // datagrams, while a search answer gets no datagram from another address.
    const std::vector<Case> cases = {
        {"no fault", {}, ReplyKind::kAcknowledgement, {"ack"}},
        {"no answer to give", all, ReplyKind::kNone, {}},
        {"silent", silent, ReplyKind::kStateReply, {}},
        {"all faults",
         all,
         ReplyKind::kAcknowledgement,
         {"wrong-code", "other-address", "junk", "junk", "ack"}},
        {"state reply",
         all,
         ReplyKind::kStateReply,
         {"wrong-code", "other-address", "junk", "junk", "state-reply"}},
        {"search: any answering host is a device",
         all,
         ReplyKind::kSearchAnswer,
         {"wrong-code", "junk", "junk", "search-answer"}},
        {"silent keeps the fault datagrams",
         silent_flood,
         ReplyKind::kAcknowledgement,
         {"wrong-code", "other-address", "junk", "junk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::FaultPlan plan(c.faults);
        const auto out = plan.Compose(c.kind, devlink::CMD_PIP_SIZE, kIdentity, AnswerBytes());
        EXPECT_EQ(Kinds(out), c.kinds);
        // back() needs a non-empty list, and under silence the last datagram is a fault one, not
        // the answer.
        if (!out.empty() && !c.faults.silent) {
            EXPECT_EQ(out.back().bytes, AnswerBytes());
        }
    }
}

TEST(FaultPlan, DecoysCarryValuesNoAnswerHolds) {
    sim::Faults faults;
    faults.wrong_code_first = true;
    faults.other_address = kOtherHost;
    sim::FaultPlan plan(faults);
    const auto out =
        plan.Compose(ReplyKind::kAcknowledgement, devlink::CMD_PIP_X, kIdentity, AnswerBytes());
    ASSERT_EQ(out.size(), 3u);
    // The first decoy has a wrong code and no sender set; the second has the right code but a
    // foreign sender. A receiver must therefore check both code and address.
    const sim::Outgoing& wrong = out[0];
    EXPECT_NE(wrong.bytes[devlink::kCodeOffset], devlink::CMD_PIP_X);
    EXPECT_FALSE(wrong.from.has_value());
    const sim::Outgoing& other = out[1];
    EXPECT_EQ(other.bytes[devlink::kCodeOffset], devlink::CMD_PIP_X);
    EXPECT_EQ(other.from, kOtherHost);
    // Both decoys fill the two value bytes with kDecoyByte, so a reader that wrongly takes one of
    // them shows a recognisable value.
    for (const sim::Outgoing* decoy : {&wrong, &other}) {
        EXPECT_EQ(decoy->bytes[sim::kAnswerValueOffset], sim::kDecoyByte);
        EXPECT_EQ(decoy->bytes[sim::kAnswerValueOffset + 1], sim::kDecoyByte);
    }
}

TEST(FaultPlan, StateReplyDecoyFillsTheRecord) {
    sim::Faults faults;
    faults.other_address = kOtherHost;
    sim::FaultPlan plan(faults);
    // The answer may be empty here because only the decoy in front of it is examined; it still
    // counts as the second datagram.
    const auto out = plan.Compose(ReplyKind::kStateReply, devlink::CMD_READ_STATE, kIdentity, {});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes[devlink::kCodeOffset], devlink::CMD_READ_STATE);
    for (std::size_t i = 0; i < devlink::kSwitcherStateSize; ++i) {
        EXPECT_EQ(out[0].bytes[sim::kStateRecordOffset + i], sim::kDecoyByte);
    }
}

TEST(FaultPlan, JunkNeverPassesForAnAnswer) {
    sim::Faults faults;
    faults.junk = 2000;
    for (const std::uint8_t code : {devlink::CMD_READ_STATE, devlink::CMD_PIP_X,
                                    devlink::CMD_SEARCH, devlink::CMD_OUTPUT_RESO}) {
        SCOPED_TRACE(testing::Message() << "code " << int{code});
        sim::FaultPlan plan(faults);
        const auto out = plan.Compose(ReplyKind::kAcknowledgement, code, kIdentity, {});
        std::size_t long_enough = 0;
        for (const sim::Outgoing& junk : out) {
            // The answer itself closes the list, and with its empty bytes it would fail the check
            // below.
            if (junk.kind != "junk") continue;
            ASSERT_FALSE(junk.bytes.empty());
            EXPECT_NE(junk.bytes[0], devlink::kFrameStart);
            // Shorter junk has no code byte to read. The counter proves that some junk was long
            // enough; without it the code checks could pass by never running.
            if (junk.bytes.size() > devlink::kCodeOffset) {
                ++long_enough;
                EXPECT_NE(junk.bytes[devlink::kCodeOffset], code);
                EXPECT_NE(junk.bytes[devlink::kCodeOffset], devlink::CMD_READ_STATE);
            }
        }
        EXPECT_GT(long_enough, 0u) << "no junk reached the code byte";
    }
}

TEST(FaultPlan, DropFollowsTheFractionAndTheSeed) {
    for (const bool replies : {false, true}) {
        SCOPED_TRACE(replies ? "answers" : "requests");
        // Builds a new plan for every run, so that the 1000 draws start from the seed and two runs
        // can be compared.
        auto draws = [replies](double fraction, std::uint32_t seed) {
            sim::Faults faults;
            (replies ? faults.drop_replies : faults.drop) = fraction;
            faults.seed = seed;
            sim::FaultPlan plan(faults);
            std::vector<bool> dropped;
            for (int i = 0; i < 1000; ++i) {
                dropped.push_back(replies ? plan.DropReply() : plan.DropRequest());
            }
            return dropped;
        };
        auto count = [](const std::vector<bool>& d) {
            return std::count(d.begin(), d.end(), true);
        };
        EXPECT_EQ(count(draws(0.0, 1)), 0);
        EXPECT_EQ(count(draws(1.0, 1)), 1000);
        const auto half = draws(0.5, 7);
        // At one half, about 500 of 1000 are expected with a standard deviation near 16, so 400
        // and 600 leave wide room while still catching a wrong fraction.
        EXPECT_GT(count(half), 400);
        EXPECT_LT(count(half), 600);
        EXPECT_EQ(draws(0.5, 7), half);
        EXPECT_NE(draws(0.5, 8), half);
    }
}

TEST(FaultPlan, StatusFaultOverridesTheAcknowledgementStatus) {
    // Without a status fault the given status passes through; with one, even a success of 0
    // becomes 3.
    sim::FaultPlan plain({});
    EXPECT_EQ(plain.AckStatus(0), 0);
    EXPECT_EQ(plain.AckStatus(1), 1);
    sim::Faults faults;
    faults.status = 3;
    sim::FaultPlan failing(faults);
    EXPECT_EQ(failing.AckStatus(0), 3);
}

}  // namespace
