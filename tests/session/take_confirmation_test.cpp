// Takes on a lossy fake network: each kind of request lost once and more,
// the confirmation read lost, a later request replacing a waiting one, a
// change made on the switcher's own panel meanwhile, a silent switcher; and
// with confirmation off, nothing but what the operator asked for.
#include "session/take_confirmation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_switcher.h"
#include "hex.h"
#include "link/command_catalogue.h"
#include "link_harness.h"

namespace {

using devlink::OperatorRequest;
using testing_support::kDeviceA;

class TakeConfirmationTest : public testing::Test {
  protected:
    TakeConfirmationTest() {
        switchers.Add(testing_support::FakeSwitcher("6284", kDeviceA, {0x42, 7, 0}, Start()));
        EXPECT_EQ(session.Search().found, 1u);
        session.Choose(0);
        session.ConfirmTakes(Report());
        // Until a read shows the switcher, nothing can be told undone.
        EXPECT_EQ(session.Read(), devlink::StateRead::kTaken);
        switchers.loses_request = [this](const net::FakeSystem::SentDatagram& sent) {
            return Loses(sent, lose_requests_);
        };
        switchers.loses_answer = [this](const net::FakeSystem::SentDatagram& sent) {
            return Loses(sent, lose_answers_);
        };
    }
    static devlink::SwitcherAllData Start() {
        devlink::SwitcherAllData state;
        state.pgmCh = 1;
        state.pvwCh = 2;
        state.TransType = devlink::kTransTypeMix;
        return state;
    }
    // The next count requests with this code are lost on the way.
    void LoseRequests(std::uint8_t code, int count) { lose_requests_.push_back({code, count}); }
    void LoseAnswers(std::uint8_t code, int count) { lose_answers_.push_back({code, count}); }

    // The operator's request, and everything that follows it until the queue is still.
    void Take(const OperatorRequest& request) {
        session.Send(request);
        for (int i = 0; i < 100 && session.RunNext(); ++i) {
        }
    }
    // The codes sent to the switcher, in order, from the mark on.
    std::vector<std::string> Sent() const {
        std::vector<std::string> codes;
        for (std::size_t i = mark_; i < network.sent().size(); ++i) {
            const auto& bytes = network.sent()[i].bytes;
            codes.push_back(testing_support::ToHex(
                std::span(bytes).subspan(devlink::kCodeOffset, bytes.size() - 19)));
        }
        return codes;
    }
    void Mark() { mark_ = network.sent().size(); }
    const devlink::SwitcherAllData& OnAir() { return switchers.at(0).state(); }

    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
    std::vector<std::string> reports;
    // What a take not confirmed reports: its text, kept.
    std::function<void(const session::Unconfirmed&)> Report() {
        return [this](const session::Unconfirmed& take) { reports.push_back(take.text); };
    }

  private:
    struct Loss {
        std::uint8_t code;
        int count;
    };
    static bool Loses(const net::FakeSystem::SentDatagram& sent, std::vector<Loss>& losses) {
        if (sent.bytes.size() <= devlink::kCodeOffset) return false;
        for (Loss& loss : losses) {
            if (loss.code == sent.bytes[devlink::kCodeOffset] && loss.count > 0) {
                --loss.count;
                return true;
            }
        }
        return false;
    }
    std::vector<Loss> lose_requests_;
    std::vector<Loss> lose_answers_;
    std::size_t mark_ = 0;
};

TEST_F(TakeConfirmationTest, AValueLostIsSentAgainUntilTheSwitcherHasIt) {
    struct Case {
        const char* name;
        OperatorRequest request;
        int lost;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"PGM 3 arrives", {devlink::CMD_PGM, 3}, 0, {"80 03", "49"}},
        {"PGM 4 lost once", {devlink::CMD_PGM, 4}, 1, {"80 04", "49", "80 04", "49"}},
        {"rate 3 lost twice",
         {devlink::CMD_RATE, 2},
         2,
         {"B1 02", "49", "B1 02", "49", "B1 02", "49"}},
        {"wipe up lost once", {devlink::CMD_TRANS_WIPE, 0x25}, 1, {"92 25", "49", "92 25", "49"}},
        {"volume 2 lost three times",
         {devlink::CMD_AUDIO_VOL2, 70},
         3,
         {"CF 46", "49", "CF 46", "49", "CF 46", "49", "CF 46", "49"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoseRequests(c.request.code, c.lost);
        Mark();
        Take(c.request);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_TRUE(session.takes_settled());
        EXPECT_TRUE(reports.empty());
    }
    EXPECT_EQ(OnAir().pgmCh, 4);
    EXPECT_EQ(OnAir().Rate, 2);
    EXPECT_EQ(OnAir().AudioVol2, 70);
}

TEST_F(TakeConfirmationTest, AValueLostFourTimesIsReportedNotSentForever) {
    LoseRequests(devlink::CMD_PGM, 100);
    Mark();
    Take({devlink::CMD_PGM, 3});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"80 03", "49", "80 03", "49", "80 03", "49",
                                                "80 03", "49"}));
    EXPECT_EQ(reports, std::vector<std::string>{"PGM 3 not confirmed"});
    EXPECT_EQ(trace.Count("confirm: PGM 3 not confirmed \n"), 1);
    EXPECT_EQ(OnAir().pgmCh, 1);
}

TEST_F(TakeConfirmationTest, ALostCutIsMendedBySettingBothRowsNeverByASecondCut) {
    LoseRequests(devlink::CMD_CUT, 1);
    Mark();
    Take({devlink::CMD_CUT, std::nullopt});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"83", "49", "80 02", "81 01", "49"}));
    EXPECT_EQ(OnAir().pgmCh, 2);
    EXPECT_EQ(OnAir().pvwCh, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TakeConfirmationTest, BeforeAnyReadALostCutIsToldNotMendedFromAGuess) {
    session.ConfirmTakes({});
    session.ConfirmTakes(Report());  // nothing read since: the record may not be the switcher's
    LoseRequests(devlink::CMD_CUT, 1);
    Mark();
    Take({devlink::CMD_CUT, std::nullopt});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"83", "49"}));
    EXPECT_EQ(reports, std::vector<std::string>{"CUT not confirmed"});
}

TEST_F(TakeConfirmationTest, ALostAutoFtbOrStillIsReportedNotRepeated) {
    for (const auto& [code, text] : std::vector<std::pair<std::uint8_t, std::string>>{
             {devlink::CMD_FTB, "FTB not confirmed"},
             {devlink::CMD_STILL, "STILL not confirmed"}}) {
        SCOPED_TRACE(text);
        reports.clear();
        LoseRequests(code, 1);
        Mark();
        Take({code, std::nullopt});
        const std::vector<std::string> sent = Sent();
        const std::string frame = testing_support::ToHex(std::vector<std::uint8_t>{code});
        EXPECT_EQ(sent.front(), frame);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), frame), 1) << "sent once";
        EXPECT_EQ(reports, std::vector<std::string>{text});
    }
    // AUTO may still be on its way: it is reported once its window has gone.
    reports.clear();
    LoseRequests(devlink::CMD_AUTO, 1);
    Take({devlink::CMD_AUTO, std::nullopt});
    EXPECT_TRUE(reports.empty());
    network.SleepMs(session::kAutoConfirmWindowMs + 1);
    session.AskRead();
    session.RunNext();
    EXPECT_EQ(reports, std::vector<std::string>{"AUTO not confirmed"});
}

TEST_F(TakeConfirmationTest, ALostConfirmationReadIsMadeAgain) {
    LoseAnswers(devlink::CMD_READ_STATE, 2);
    Mark();
    Take({devlink::CMD_PVW, 4});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"81 04", "49", "49", "49"}));
    EXPECT_TRUE(session.takes_settled());
    EXPECT_TRUE(reports.empty());
}

TEST_F(TakeConfirmationTest, ASilentSwitcherLeavesTheTakeReportedWithinItsWindow) {
    switchers.at(0).answers_state = false;
    Take({devlink::CMD_PGM, 3});
    EXPECT_EQ(reports, std::vector<std::string>{"PGM 3 not confirmed"});
    EXPECT_LE(network.elapsed_ms(), 2000u + session::kConfirmWindowMs + 400u);
}

TEST_F(TakeConfirmationTest, WhatOtherHandsChangedMeanwhileIsLeftAloneAndTheTakeTold) {
    LoseRequests(devlink::CMD_PGM, 1);
    // The switcher's own panel puts input 4 on program before the read.
    switchers.on_request = [this](const net::FakeSystem::SentDatagram& sent) {
        if (sent.bytes.size() > devlink::kCodeOffset &&
            sent.bytes[devlink::kCodeOffset] == devlink::CMD_READ_STATE) {
            devlink::SwitcherAllData changed = switchers.at(0).state();
            changed.pgmCh = 4;
            switchers.at(0).SetState(changed);
            switchers.on_request = nullptr;
        }
    };
    Mark();
    Take({devlink::CMD_PGM, 3});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"80 03", "49"}));
    EXPECT_EQ(OnAir().pgmCh, 4);
    EXPECT_EQ(reports, std::vector<std::string>{"PGM 3 not confirmed"});
    EXPECT_EQ(trace.Count("confirm: PGM 3 changed on the switcher since, left as it is \n"), 1);
}

TEST_F(TakeConfirmationTest, ARequestALaterOneReplacedIsNotMended) {
    LoseRequests(devlink::CMD_PGM, 1);
    Mark();
    session.Send({devlink::CMD_PGM, 3});  // lost
    session.Send({devlink::CMD_PGM, 4});  // before any read: it owns the program row now
    for (int i = 0; i < 100 && session.RunNext(); ++i) {
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"80 03", "80 04", "49"}));
    EXPECT_EQ(OnAir().pgmCh, 4);
    EXPECT_TRUE(reports.empty());
}

// The CUT's starting point was a guess (PGM 3, never read): what it left is
// told, and no row is set from the guess.
TEST_F(TakeConfirmationTest, ACutOnALostPgmIsToldNotMendedFromAGuess) {
    LoseRequests(devlink::CMD_PGM, 1);
    Mark();
    session.Send({devlink::CMD_PGM, 3});             // lost
    session.Send({devlink::CMD_CUT, std::nullopt});  // before any read
    for (int i = 0; i < 100 && session.RunNext(); ++i) {
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"80 03", "83", "49"}));
    EXPECT_EQ(OnAir().pgmCh, 2) << "the preview went on air";
    EXPECT_EQ(OnAir().pvwCh, 1);
    EXPECT_EQ(reports, std::vector<std::string>{"CUT not confirmed"});
}

// The switcher ends a running AUTO on a CUT: one swap, as asked. It must
// never be "mended" back to the picture before the AUTO.
TEST_F(TakeConfirmationTest, ACutDuringAnAutoIsNeverMendedBack) {
    Mark();
    Take({devlink::CMD_AUTO, std::nullopt});  // RATE1 runs for a second
    network.SleepMs(500);
    Take({devlink::CMD_CUT, std::nullopt});
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "80 01"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "81 02"), 0);
    EXPECT_EQ(OnAir().pgmCh, 2);
    EXPECT_EQ(OnAir().pvwCh, 1);
    network.SleepMs(1000);
    session.AskRead();
    session.RunNext();
    EXPECT_EQ(OnAir().pgmCh, 2) << "nothing swapped it back";
    EXPECT_TRUE(session.takes_settled());
    EXPECT_TRUE(reports.empty());
}

// A read whose answer could show the switcher before the take, or after
// others may have changed it, never sends anything: only a read that surely
// follows the take, soon after it, may resend or mend.
TEST_F(TakeConfirmationTest, OnlyAReadThatSurelyFollowsTheTakeResendsOrMends) {
    using D = devlink::SwitcherAllData;
    struct Case {
        const char* name;
        OperatorRequest request;
        bool request_lost;
        int replies_lost;  // the reads after the take that get no answer
        // Every state reply this many milliseconds late, from the reads made
        // before the take on: with two, the first goes unanswered and the
        // second takes its late answer.
        std::uint64_t reply_delay_ms;
        int reads_before;
        std::uint8_t D::*changed;  // by the switcher's own panel, at the first read
        std::uint8_t changed_to;
        std::vector<std::string> requests;  // every frame but the reads
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        // PGM 3 arrived; the front panel put input 1 back; the first answer
        // comes over a second later: the same as a loss, but no longer soon.
        {"PGM back to before, read late",
         {devlink::CMD_PGM, 3},
         false,
         4,
         1,
         0,
         &D::pgmCh,
         1,
         {"80 03"},
         {"PGM 3 not confirmed"}},
        {"CUT undone by the front panel's CUT, read late",
         {devlink::CMD_CUT, std::nullopt},
         false,
         4,
         1,
         0,
         &D::pgmCh,
         0,
         {"83"},
         {"CUT not confirmed"}},
        // A PGM lost while the front panel moved a volume: others are at
        // work, so the PGM is told, not sent again over them.
        {"other hands elsewhere",
         {devlink::CMD_PGM, 3},
         true,
         0,
         1,
         0,
         &D::AudioVol1,
         80,
         {"80 03"},
         {"PGM 3 not confirmed"}},
        // The same loss read soon, and alone, is sent again.
        {"a loss read at once",
         {devlink::CMD_PGM, 3},
         true,
         0,
         1,
         0,
         nullptr,
         0,
         {"80 03", "80 03"},
         {}},
        {"a loss read after one lost answer",
         {devlink::CMD_PGM, 3},
         true,
         1,
         1,
         0,
         nullptr,
         0,
         {"80 03", "80 03"},
         {}},
        // A switcher whose every answer is slow may be answering an earlier
        // read: a loss is told, not sent again.
        {"every answer slow",
         {devlink::CMD_PGM, 3},
         true,
         0,
         150,
         0,
         nullptr,
         0,
         {"80 03"},
         {"PGM 3 not confirmed"}},
        // The answer to a read made before the CUT comes late, as the first
        // read's: it shows the rows before the CUT, which had arrived.
        {"a late answer from before a CUT",
         {devlink::CMD_CUT, std::nullopt},
         false,
         0,
         320,
         1,
         nullptr,
         0,
         {"83"},
         {}},
        {"a late answer from before a CUT, after one answered late",
         {devlink::CMD_CUT, std::nullopt},
         false,
         0,
         320,
         2,
         nullptr,
         0,
         {"83"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        switchers.at(0).SetState(Start());
        ASSERT_EQ(session.Read(), devlink::StateRead::kTaken);
        if (c.request_lost) LoseRequests(c.request.code, 1);
        LoseAnswers(devlink::CMD_READ_STATE, c.replies_lost);
        switchers.answer_delay = [&c](const net::FakeSystem::SentDatagram& sent) {
            return sent.bytes[devlink::kCodeOffset] == devlink::CMD_READ_STATE ? c.reply_delay_ms
                                                                               : 1u;
        };
        for (int i = 0; i < c.reads_before; ++i) session.Read();
        bool changed = false;
        switchers.on_request = [&](const net::FakeSystem::SentDatagram& sent) {
            if (changed || c.changed == nullptr ||
                sent.bytes[devlink::kCodeOffset] != devlink::CMD_READ_STATE) {
                return;
            }
            D state = OnAir();
            if (c.request.code == devlink::CMD_CUT) {
                std::swap(state.pgmCh, state.pvwCh);
            } else {
                state.*c.changed = c.changed_to;
            }
            switchers.at(0).SetState(state);
            changed = true;
        };
        Mark();
        Take(c.request);
        // Following's reads, until the take is done with.
        for (int i = 0; i < 10 && !session.takes_settled(); ++i) {
            network.SleepMs(500);
            session.AskRead();
            session.RunNext();
        }
        std::vector<std::string> requests = Sent();
        std::erase(requests, "49");
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(reports, c.told);
        EXPECT_TRUE(session.takes_settled());
        switchers.on_request = nullptr;
        switchers.answer_delay = nullptr;
        network.SleepMs(1000);  // what is still on the way lands, unread
    }
}

TEST_F(TakeConfirmationTest, OffItSendsNothingButTheRequest) {
    session.ConfirmTakes({});
    LoseRequests(devlink::CMD_PGM, 1);
    Mark();
    Take({devlink::CMD_PGM, 3});
    EXPECT_EQ(Sent(), std::vector<std::string>{"80 03"});
    EXPECT_TRUE(reports.empty());
}

}  // namespace
