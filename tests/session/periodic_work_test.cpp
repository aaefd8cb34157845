// Work registered with the session: the host learns when it is next due, it
// runs in the session's turns after their frames and never inside an
// exchange, it never keeps a waiting exchange back, and it stops with its
// registration.
#include "session/periodic_work.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "session/switcher_session.h"

namespace {

using testing_support::kDeviceA;

// Says it is due when told; remembers how many frames had left at each run.
class ScriptedWork : public session::PeriodicWork {
  public:
    explicit ScriptedWork(const net::FakeSystem& network) : network_(network) {}

    std::optional<std::uint32_t> MsUntilDue() override { return due; }
    void RunDue() override {
        frames_at_run.push_back(network_.sent().size());
        if (on_run) on_run();
    }

    std::optional<std::uint32_t> due = 0;
    std::function<void()> on_run;
    std::vector<std::size_t> frames_at_run;

  private:
    const net::FakeSystem& network_;
};

// Runs its callback the moment a request's frame has left, while the
// exchange is still under way (as the panel's event loop runs then).
class WhileSending : public session::SessionObserver {
  public:
    void OnRequestSent(const devlink::OperatorRequest&, bool) override {
        if (act) act();
    }
    void OnRecordRead(const session::RecordRead&) override {}

    std::function<void()> act;
};

// As the panel's window is: busy while an exchange waits, its input held.
class PanelLikeHost : public session::SessionHost {
  public:
    explicit PanelLikeHost(const session::SwitcherSession& session) : session_(session) {}
    session::Calm CalmNow() override {
        return session_.link_open() ? session::Calm::kBusy : session::Calm::kQuiet;
    }

  private:
    const session::SwitcherSession& session_;
};

class PeriodicWorkTest : public testing::Test {
  protected:
    PeriodicWorkTest() {
        switchers.Add(testing_support::FakeSwitcher(
            "SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21}, sim::DefaultSwitcherState()));
        harness.SelectDevice(0, kDeviceA, 0x42, 0x01);
        session.AddObserver(sending);
    }
    ~PeriodicWorkTest() override { session.RemoveObserver(sending); }

    testing_support::SessionHarness harness;
    testing_support::FakeSwitchers switchers{harness.system};
    session::SwitcherSession& session = harness.session;
    WhileSending sending;
};

TEST_F(PeriodicWorkTest, TheSessionIsDueWhenItsSoonestWorkIs) {
    ScriptedWork later(harness.system);
    ScriptedWork sooner(harness.system);
    ScriptedWork idle(harness.system);
    later.due = 300;
    sooner.due = 120;
    idle.due = std::nullopt;
    EXPECT_EQ(session.MsUntilDue(), std::nullopt) << "nothing registered, nothing followed";
    session::PeriodicRegistration registered_idle(session, idle);
    EXPECT_EQ(session.MsUntilDue(), std::nullopt);
    session::PeriodicRegistration registered_later(session, later);
    session::PeriodicRegistration registered_sooner(session, sooner);
    EXPECT_EQ(session.MsUntilDue(), 120u);
    // The session's own follow read, sooner still, is not hidden by the work.
    session.Follow(this, 50);
    EXPECT_EQ(session.MsUntilDue(), 50u);
    session.Follow(this, 0);
    EXPECT_EQ(session.MsUntilDue(), 120u);
    session.SubmitBridgeRequest({devlink::CMD_PGM, 3});
    EXPECT_EQ(session.MsUntilDue(), 0u) << "an exchange waits";
}

TEST_F(PeriodicWorkTest, OnlyWorkThatIsDueRunsAndInTheOrderItWasAdded) {
    std::vector<const char*> ran;
    ScriptedWork first(harness.system);
    ScriptedWork waiting(harness.system);
    ScriptedWork second(harness.system);
    waiting.due = 1;
    first.on_run = [&] { ran.push_back("first"); };
    waiting.on_run = [&] { ran.push_back("waiting"); };
    second.on_run = [&] { ran.push_back("second"); };
    session::PeriodicRegistration a(session, first);
    session::PeriodicRegistration b(session, waiting);
    session::PeriodicRegistration c(session, second);
    EXPECT_FALSE(session.RunDue()) << "no exchange ran";
    EXPECT_EQ(ran, (std::vector<const char*>{"first", "second"}));
}

// Whichever exchange is under way, a turn asked for meanwhile (the panel's
// pump, from the event loop the exchange waits on) does no periodic work;
// the work runs once the exchange has ended. In the session's own turn this
// holds whatever the host says; outside it, the panel is busy meanwhile.
TEST_F(PeriodicWorkTest, WorkNeverRunsInsideAnExchange) {
    PanelLikeHost panel(session);
    struct Case {
        const char* name;
        session::SessionHost* host;
        std::function<void()> exchange;
    };
    const Case cases[] = {
        {"a waiting request, in the session's turn, the host always quiet", nullptr,
         [this] {
             session.SubmitBridgeRequest({devlink::CMD_PGM, 3});
             session.RunDue();
         }},
        {"an operator's key", &panel,
         [this] {
             session.Send({devlink::CMD_PVW, 2});
         }},
        {"an operator's acknowledged setting", &panel,
         [this] { session.SendAcked(devlink::CMD_PIP_SIZE, std::uint8_t{1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetHost(c.host);
        ScriptedWork work(harness.system);
        session::PeriodicRegistration registered(session, work);
        std::size_t runs_while_sending = 0;
        sending.act = [&] {
            session.RunDue();
            runs_while_sending = work.frames_at_run.size();
        };
        c.exchange();
        sending.act = {};
        EXPECT_EQ(runs_while_sending, 0u);
        session.RunDue();
        EXPECT_FALSE(work.frames_at_run.empty()) << "run once the exchange has ended";
    }
    session.SetHost(nullptr);
}

// vaz-ctl opens the link's socket before serving, to stop at once when the
// port is taken: no exchange is under way, and the work (the bridge's first
// read among it) runs.
TEST_F(PeriodicWorkTest, ALinkOpenedAheadOfAnyExchangeDoesNotHoldTheWorkBack) {
    ASSERT_TRUE(session.OpenLink());
    ScriptedWork work(harness.system);
    session::PeriodicRegistration registered(session, work);
    session.RunDue();
    EXPECT_EQ(work.frames_at_run.size(), 1u);
}

// Work that is always due neither keeps the waiting exchanges from the
// switcher nor goes before them: each turn sends, then does the work.
TEST_F(PeriodicWorkTest, WorkAlwaysDueRunsAfterEachTurnsFrameAndTheQueueStillEmpties) {
    ScriptedWork busy(harness.system);
    session::PeriodicRegistration registered(session, busy);
    session.SubmitBridgeRequest({devlink::CMD_PGM, 2});
    session.SubmitBridgeRequest({devlink::CMD_PVW, 3});
    int turns = 0;
    while (session.RunDue() && turns < 10) ++turns;
    EXPECT_EQ(turns, 2);
    EXPECT_TRUE(session.queue().empty());
    EXPECT_EQ(switchers.at(0).state().pgmCh, 2);
    EXPECT_EQ(switchers.at(0).state().pvwCh, 3);
    ASSERT_GE(busy.frames_at_run.size(), 2u);
    EXPECT_EQ(busy.frames_at_run[0], 1u) << "after the first turn's frame";
    EXPECT_EQ(busy.frames_at_run[1], 2u) << "after the second turn's frame";
}

TEST_F(PeriodicWorkTest, RemovedWorkNeitherRunsNorIsDue) {
    ScriptedWork kept(harness.system);
    ScriptedWork removed(harness.system);
    kept.due = 500;
    auto registration = std::make_unique<session::PeriodicRegistration>(session, removed);
    session::PeriodicRegistration kept_registration(session, kept);
    registration.reset();
    EXPECT_EQ(session.MsUntilDue(), 500u);
    session.RunDue();
    EXPECT_TRUE(removed.frames_at_run.empty());
}

// Work may end other work while it runs (its owner goes away): the other is
// not run afterwards.
TEST_F(PeriodicWorkTest, WorkRemovedByWorkBeforeItIsNotRun) {
    ScriptedWork ender(harness.system);
    ScriptedWork ended(harness.system);
    session::PeriodicRegistration ender_registration(session, ender);
    auto ended_registration = std::make_unique<session::PeriodicRegistration>(session, ended);
    ender.on_run = [&] { ended_registration.reset(); };
    session.RunDue();
    EXPECT_EQ(ender.frames_at_run.size(), 1u);
    EXPECT_TRUE(ended.frames_at_run.empty());
}

// A registration wakes the host, and so does work that became due sooner.
TEST_F(PeriodicWorkTest, RegisteringAndDueSoonerWakeTheHost) {
    int wakes = 0;
    session.SetWakeUp([&] { ++wakes; });
    ScriptedWork work(harness.system);
    session::PeriodicRegistration registered(session, work);
    EXPECT_EQ(wakes, 1);
    registered.DueSooner();
    EXPECT_EQ(wakes, 2);
    session.SetWakeUp({});
}

}  // namespace
